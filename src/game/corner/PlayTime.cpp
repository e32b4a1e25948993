#include "game/corner/PlayTime.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"

namespace game {

namespace {

PlayTimeKeeper* keeperOf(cb::World& w) { return w.persistentRoot().GetComponentInChildren<PlayTimeKeeper>(true); }

// Where a requested load really goes.
std::string route(cb::World& w, const std::string& requested) {
    cb::PrefsStore* store = w.services().store;
    if (!store) return requested;
    const std::string current = w.activeSceneName();
    if (store->GetInt(keys::kResting) != 0) {
        // Only the rest screen's gate clears the flag; until then every way
        // back into play ends at the rest screen.
        if (requested == kSleepyScene || requested == kRestScene || current == kSleepyScene) return requested;
        return kRestScene;
    }
    const int minutes = store->GetInt(keys::kPlayTimeLimit);
    if (minutes <= 0 || playedSeconds(w) < minutes * 60.0) return requested;
    // A cake in its last scene is packed first: nothing there loads a scene
    // until Next, Retry or home, which then lead to sleep.
    if (requested == kSleepyScene || requested == kRestScene) return requested;
    store->SetInt(keys::kResting, 1);
    cb::log::info("play time: " + std::to_string(minutes) + " minutes are over; the kitchen goes to sleep");
    return kSleepyScene;
}

}  // namespace

void PlayTimeKeeper::Update() { played += world().deltaTime(); }

void installPlayTime(cb::World& w) {
    if (!keeperOf(w)) {
        w.persistentRoot().createChild("PlayTime")->AddComponent<PlayTimeKeeper>();
    }
    w.redirectLoad = [&w](const std::string& requested) { return route(w, requested); };
}

void restartPlayTime(cb::World& w) {
    if (PlayTimeKeeper* k = keeperOf(w)) k->played = 0;
}

double playedSeconds(cb::World& w) {
    const PlayTimeKeeper* k = keeperOf(w);
    return k ? k->played : 0;
}

}  // namespace game

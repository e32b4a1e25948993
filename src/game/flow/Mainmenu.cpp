/*
 * Fills in the sound and vibration defaults on a first run, applies the stored values, and serves
 * the menu's two buttons. The second pass, from Start, finds the defaults already saved and only
 * applies them again.
 */
#include "game/flow/Mainmenu.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/station/CrossScene.h"
#include "game/settings/StoredSwitches.h"
#include "game/flow/LevelMenager.h"
#include "game/station/GameServices.h"

using namespace game;

// Applied as the menu wakes, before its music's first sample, and again when
// it starts, after whatever else woke with it.
void Mainmenu::Awake() { applySettings(); }
void Mainmenu::Start() { applySettings(); }

void Mainmenu::applySettings() {
    // Vibration alone marks a first run; a sound setting that is already stored survives, because
    // only missing keys are written.
    if (!Prefs().HasKey(game::keys::kVib)) {
        cb::PrefsStore::Batch firstRun(Prefs());
        Prefs().SetIntIfMissing(game::keys::kVib, 1);
        Prefs().SetIntIfMissing(game::keys::kSound, 1);
    }
    applyStoredSound(world());
    applyStoredVibration(world());
}

void Mainmenu::PlayBtn() {
    if (LevelMenager* levels = crossScene(world()).Instance) {
        levels->PlayBtn();
    } else {
        cb::log::error("Play pressed with no level manager in the scene");
    }
}

// Opens the scene directly, not through LoadingScene, so the run's LoadScene keeps its value.
void Mainmenu::Selection() { world().LoadScene("Selection"); }

void Mainmenu::describe(cb::TypeBuilder<Mainmenu>& t) {
    t.method("PlayBtn", &Mainmenu::PlayBtn).method("Selection", &Mainmenu::Selection);
}

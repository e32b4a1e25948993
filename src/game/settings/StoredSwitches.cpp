/*
 * Carries the stored sound and vibration switches over to the master volume and the vibration key,
 * and copes with a World that has no store.
 */
#include "game/settings/StoredSwitches.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"

namespace game {

void applyStoredSound(cb::World& w) {
    const cb::PrefsStore* store = w.services().store;
    const bool on = !store || !store->HasKey(game::keys::kSound) || store->GetInt(game::keys::kSound) != 0;
    w.audio().setMasterVolume(on ? 1.0f : 0.0f);
}

void applyStoredVibration(cb::World& w) {
    cb::PrefsStore* store = w.services().store;
    if (!store) return;
    const int suppressed = store->GetInt(game::keys::kVib) == 0 ? 1 : 0;
    // Written only when it differs, so repeated calls with nothing changed leave the store alone.
    if (store->GetInt(keys::kVibrationPref) != suppressed) store->SetInt(keys::kVibrationPref, suppressed);
}

}  // namespace game

/*
 * Turns the stored sound and vibration switches into the master volume and the vibration service's
 * key.
 */
#include "game/settings/StoredSwitches.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "game/GameConfig.h"

namespace game {

void applyStoredSound(cb::World& w) {
    const cb::PrefsStore* store = w.services().store;
    const bool on = !store || !store->HasKey("Sound") || store->GetInt("Sound") != 0;
    w.audio().setMasterVolume(on ? 1.0f : 0.0f);
}

void applyStoredVibration(cb::World& w) {
    cb::PrefsStore* store = w.services().store;
    if (!store) return;
    // The two keys have opposite senses: "Vib" 0 gives 1 here, which suppresses vibration, and
    // "Vib" 1 gives 0.
    const int suppressed = store->GetInt("Vib") == 0 ? 1 : 0;
    if (store->GetInt(config::kVibrationPref) != suppressed) store->SetInt(config::kVibrationPref, suppressed);
}

}  // namespace game

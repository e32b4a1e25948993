/*
 * Turns the stored sound and motion choices into group volumes and a reduced-motion flag on the
 * world, through applyCalmPlay.
 */
#include "game/settings/CalmPlay.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/ProgressKeys.h"

namespace game {

float volumeForStep(int stepsDown) {
    static constexpr float kVolumes[kVolumeSteps] = {1.0f, 0.6f, 0.3f, 0.0f};
    // Out-of-range steps are clamped before indexing: -1 plays at 1.0, 7 becomes 3 and is silent.
    return kVolumes[std::clamp(stepsDown, 0, kVolumeSteps - 1)];
}

bool reducedMotionWanted(cb::World& w) {
    const cb::PrefsStore* store = w.services().store;
    const auto choice = static_cast<MotionChoice>(store ? store->GetInt(keys::kReducedMotion) : 0);
    if (choice == MotionChoice::Calm) return true;
    if (choice == MotionChoice::Full) return false;
    // Reached for a stored value that is neither Calm nor Full; with no device the answer is
    // false.
    return w.services().device && w.services().device->prefersReducedMotion();
}

void applyCalmPlay(cb::World& w) {
    const cb::PrefsStore* store = w.services().store;
    // Without a store both steps are 0, which is full volume.
    const int music = store ? store->GetInt(keys::kMusicVolumeDown) : 0;
    const int effects = store ? store->GetInt(keys::kEffectsVolumeDown) : 0;
    w.audio().setGroupVolume(cb::AudioGroup::Music, volumeForStep(music));
    w.audio().setGroupVolume(cb::AudioGroup::Effects, volumeForStep(effects));
    w.setReducedMotion(reducedMotionWanted(w));
}

}  // namespace game

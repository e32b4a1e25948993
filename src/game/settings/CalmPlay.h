#pragma once
// What a grown-up sets for a calmer game, as the device takes it: music and
// effects volumes apart, in three steps and off, and reduced motion (fewer,
// smaller bursts), which follows the system's own wish unless set here.
#include <string>

namespace cb { class World; }

namespace game {

/// Steps below full volume: 0 full, 1 and 2 quieter, 3 off. A store that has
/// never held a step is at full volume.
inline constexpr int kVolumeSteps = 4;
float volumeForStep(int stepsDown);

/// What "ReducedMotion" holds.
enum class MotionChoice { FollowSystem = 0, Calm = 1, Full = 2 };

/// Sets the world's music and effects volumes and its reduced motion from the store.
void applyCalmPlay(cb::World& w);
bool reducedMotionWanted(cb::World& w);

}  // namespace game

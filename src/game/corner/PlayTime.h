#pragma once
// A time to stop, gently. A grown-up picks a play time in the grown-ups'
// corner; once it is over, the child still finishes the station at hand (and
// the cake's packing when the cake is in its last scene): the next hand-over
// or trip home opens the sleepy kitchen instead, which closes the game to a
// rest screen that only the grown-ups' gate opens. Resting is stored, so a
// restart comes back to the rest screen; the progress is the store's as ever.
#include "game/station/GameComponent.h"

namespace game {

/// Minutes a grown-up can pick, off first.
inline constexpr int kPlayTimeChoices[] = {0, 10, 20, 30};

inline constexpr const char* kSleepyScene = "SleepyKitchen";
inline constexpr const char* kRestScene = "RestScreen";

/// Counts play time in the world from now on and redirects its scene loads
/// when the time is up; called once when the world starts.
void installPlayTime(cb::World& world);
/// Starts the count again (the limit changed, or the gate opened the rest).
void restartPlayTime(cb::World& world);
/// Seconds of play counted so far; 0 without installPlayTime.
double playedSeconds(cb::World& world);

/// Kept in the persistent scene: adds up the game time played.
class PlayTimeKeeper : public GameComponent {
public:
    double played = 0;
    void Update() override;
};

}  // namespace game

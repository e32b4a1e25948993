#include "game/station/ContinuousBuzz.h"

#include "game/station/GameServices.h"

namespace game {

cb::Routine waitVibra(const GameComponent& station, const bool& stop) {
    // A loop instead of a routine that restarts itself: same links, no new frame each time.
    while (!stop) {
        station.Vibrate(8);
        co_await cb::Wait(0.00025);
    }
}

}  // namespace game

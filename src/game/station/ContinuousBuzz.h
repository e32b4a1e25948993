#pragma once
// The buzz of a station while the child works (mixer, oven, stove): one 8 ms
// pulse per frame until the station sets its StopVibrate flag. Each link checks
// the flag first, so the chain ends within a frame of it being set.
//
//   StopVibrate = false;
//   StartRoutine(waitVibra(*this, StopVibrate));
#include "engine/routine/Routine.h"

namespace game {

class GameComponent;

/// One link after another until `stop` is true. `stop` must outlive the routine
/// (a field of the `station` that starts it).
cb::Routine waitVibra(const GameComponent& station, const bool& stop);

}  // namespace game

#pragma once
// The buzz of a station while the child works (mixer, oven, stove): one 8 ms
// pulse per frame until the station sets its StopVibrate flag. Each link checks
// the flag first, so the chain ends within a frame of it being set.
//
//   StopVibrate = false;
//   StartRoutine(waitVibra(StopVibrate));
#include "engine/routine/Routine.h"

namespace game {

/// One link after another until `stop` is true. `stop` must outlive the routine
/// (a field of the component that starts it).
cb::Routine waitVibra(const bool& stop);

}  // namespace game

/*
 * Builds one endless local move, and a matching turn when asked for, and leaves pausing to the
 * base class.
 */
#include "game/helpers/IndicationMov.h"

#include "engine/scene/Registry.h"

void IndicationMov::Start() {
    keep(Tw().localMove(transform(), MovementPos, Timer).loops(-1, cb::LoopType::Restart));
    // A separate tween with the same duration, so the turn and the move restart together.
    if (Rot) keep(Tw().rotateLocal(transform(), {0, 0, Rotz}, Timer).loops(-1, cb::LoopType::Restart));
}

void IndicationMov::describe(cb::TypeBuilder<IndicationMov>& t) {
    t.field("MovementPos", &IndicationMov::MovementPos)
        .field("Timer", &IndicationMov::Timer)
        .field("Rot", &IndicationMov::Rot)
        .field("Rotz", &IndicationMov::Rotz);
}

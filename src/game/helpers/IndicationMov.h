#pragma once
#include "engine/core/Math.h"
#include "game/helpers/LoopingIndicator.h"

/// Moves to `MovementPos` (local) over and over, each cycle from the start;
/// with `Rot` also turns to `Rotz` the same way.
class IndicationMov : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<IndicationMov>& t);

    cb::Vec3 MovementPos{};
    float Timer = 0;
    bool Rot = false;
    float Rotz = 0;

    void Start() override;
};

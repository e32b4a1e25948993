#pragma once
#include "game/station/GameComponent.h"

/// Constant spinner: `speed` is the current angle, which drops by `multiple`
/// degrees each second (clockwise).
class Z : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Z>& t);

    float speed = 0;
    float multiple = 200;

    void Update() override;
};

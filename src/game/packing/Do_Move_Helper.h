#pragma once
// Gives its object a delayed move to a local position, or an endless
// back-and-forth drift between where it starts and that position.
#include "game/station/GameComponent.h"

class Do_Move_Helper : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Do_Move_Helper>& t);

    float Delay = 0;
    cb::Vec3 Item_Move{};
    float time = 1;
    bool Ping_Pong = false;

    void Start() override;
};

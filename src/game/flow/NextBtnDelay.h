#pragma once
// Lets a Next button pop in a moment after it appears, so the child first
// sees the finished cake.
#include "game/station/GameComponent.h"

class NextBtnDelay : public game::GameComponent {
public:
    cb::Transform* NextBtn = nullptr;

    void OnEnable() override;

private:
    cb::Routine PopIn();
};

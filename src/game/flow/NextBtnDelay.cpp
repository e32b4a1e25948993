#include "game/flow/NextBtnDelay.h"

#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void NextBtnDelay::OnEnable() {
    NextBtn = &transform();
    // A pop-in cut short by an earlier hiding must not finish behind the new one.
    Tw().kill(*NextBtn);
    NextBtn->setLocalScale(0.0f);
    StartRoutine(PopIn());
}

Routine NextBtnDelay::PopIn() {
    co_await Wait(1.5);
    Tw().scale(*NextBtn, Vec3{0.8f, 0.8f, 0.6f}, 0.2f);
}

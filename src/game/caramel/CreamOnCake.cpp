#include "game/caramel/CreamOnCake.h"

#include "game/helpers/CreamKnifeTool.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/StationMotion.h"

using namespace cb;
using namespace game;

void CreamOnCake::Awake() {
    bound_ = bindingsPresent(*this);
}

void CreamOnCake::Start() {
    if (bound_) StartRoutine(Entry());
}

Routine CreamOnCake::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.5f);
    play(EnterSound);
    co_await Wait(0.4);

    Tw().jumpLocal(CreamBowl->transform(), {0, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    tool_.scoop(*Knife, CreamKnife);
    co_await Wait(1.4);

    tool_.settle(*Knife);
    co_await Wait(0.5);

    Tw().jumpLocal(CreamBowl->transform(), {10, 2.54f, 0}, 1, 1, 0.5f);
    if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());
}

void CreamOnCake::OnComplete() {
    if (bound_ && tool_.covered(*Knife)) StartRoutine(OnNextScene());
}

Routine CreamOnCake::OnNextScene() {
    co_await Wait(0.5);

    // The knife has no parent now: this is a world place.
    Tw().jump(Knife->transform(), {12, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    Tw().localMoveX(Plate->transform(), 10, 0.3f);
    Vibrate(10);
    co_await Wait(0.3);

    HandOverTo(sceneName);
}

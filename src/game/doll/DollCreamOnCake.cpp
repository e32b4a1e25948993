#include "game/doll/DollCreamOnCake.h"

#include "game/helpers/CreamKnifeTool.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/StationMotion.h"

using namespace cb;
using namespace game;

void DollCreamOnCake::Awake() {
    bound_ = bindingsPresent(*this);
}

void DollCreamOnCake::Start() {
    if (bound_) StartRoutine(Entry());
}

Routine DollCreamOnCake::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.5f);
    co_await Wait(0.4);

    Tw().jumpLocal(CreamBowl->transform(), {0, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    tool_.scoop(*Knife, CreamKnife);
    co_await Wait(1.4);

    tool_.settle(*Knife);
    co_await Wait(0.5);

    Tw().localMove(CreamBowl->transform(), {10, 2.54f, 0}, 0.5f);
    if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());
}

void DollCreamOnCake::OnComplete() {
    if (bound_ && tool_.covered(*Knife)) StartRoutine(OnNextScene());
}

Routine DollCreamOnCake::OnNextScene() {
    co_await Wait(0.5);

    // The knife has no parent now: this is a world place.
    Tw().jump(Knife->transform(), {12, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    if (CakeBake2) {
        CakeBake2->SetActive(true);
        Tw().localMoveY(CakeBake2->transform(), 3.61f, 0.5f).ease(Ease::OutBounce);
    }
    co_await Wait(0.8);

    Tw().localMoveX(Plate->transform(), -12, 0.5f);
    co_await Wait(0.5);

    show(CuttingMode, true);
    show(CreamingMode, false);
    // The knife left the group when it became a tool; it goes with the rest
    // rather than resting at the edge of a wide screen.
    Knife->SetActive(false);
}

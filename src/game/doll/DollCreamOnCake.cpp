#include "game/doll/DollCreamOnCake.h"

#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/StationMotion.h"

using namespace cb;
using namespace game;

void DollCreamOnCake::Awake() {
    bound_ = bindingsPresent(*this, {{"CreamBowl", CreamBowl}, {"Knife", Knife}, {"Plate", Plate}});
}

void DollCreamOnCake::Start() {
    if (bound_) StartRoutine(Entry());
}

Routine DollCreamOnCake::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.5f);
    co_await Wait(0.4);

    Tw().jumpLocal(CreamBowl->transform(), {0, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    // Four scoops, each swung again from where the knife lay.
    Transform& knife = Knife->transform();
    Tw().localMoveX(knife, 4.15f, 0.3f).loops(4, LoopType::Restart);
    Tw().rotateLocal(knife, {0, 0, 99}, 0.3f).loops(4, LoopType::Restart);
    if (CreamKnife) Tw().scale(CreamKnife->transform(), 1.0f, 0.7f);
    co_await Wait(1.4);

    Tw().jumpLocal(knife, {2.11f, 0, 0}, 5, 1, 0.5f);
    Tw().rotateLocal(knife, {0, 0, 10}, 0.5f);
    co_await Wait(0.5);

    Tw().localMove(CreamBowl->transform(), {10, 2.54f, 0}, 0.5f);
    // The settling hop may have a last step to write; it must land before the
    // knife's local space becomes the world's, or that step would throw it.
    Tw().kill(knife, true);
    knife.setParent(nullptr, true);
    toolGiven_ = true;
    // A finger can paint the cake in before the knife is handed over: the
    // knife then goes straight on to the exit instead of becoming a tool.
    if (covered_) {
        StartRoutine(OnNextScene());
        co_return;
    }
    Knife->AddComponent<CreamKnifeDrag>();
}

void DollCreamOnCake::takeToolAway() {
    if (auto* drag = Knife->GetComponent<CreamKnifeDrag>()) Destroy(drag);
}

void DollCreamOnCake::OnComplete() {
    if (!bound_ || covered_) return;
    covered_ = true;
    takeToolAway();
    if (toolGiven_) StartRoutine(OnNextScene());
}

Routine DollCreamOnCake::OnNextScene() {
    co_await Wait(0.5);

    // The knife has no parent now: this is a world place.
    Tw().jump(Knife->transform(), {10, 2.54f, 0}, 1, 1, 0.5f);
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

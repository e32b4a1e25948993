#include "game/caramel/CreamOnCake.h"

#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/StationMotion.h"

using namespace cb;
using namespace game;

void CreamOnCake::Awake() {
    bound_ = bindingsPresent(*this, {{"CreamBowl", CreamBowl}, {"Knife", Knife}, {"Plate", Plate}});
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

    // Four quick scoops from the bowl.
    Transform& knife = Knife->transform();
    Tw().localMoveX(knife, 4.15f, 0.3f).loops(4, LoopType::Restart);
    Tw().rotateLocal(knife, {0, 0, 99}, 0.3f).loops(4, LoopType::Restart);
    if (CreamKnife) Tw().scale(CreamKnife->transform(), 1.0f, 0.7f);
    co_await Wait(1.4);

    Tw().jumpLocal(knife, {2.11f, 0, 0}, 5, 1, 0.5f);
    Tw().rotateLocal(knife, {0, 0, 10}, 0.5f);
    co_await Wait(0.5);

    Tw().jumpLocal(CreamBowl->transform(), {10, 2.54f, 0}, 1, 1, 0.5f);
    // The settling hop lands before the knife leaves the bowl, so no last
    // frame of it is written in world space.
    Tw().kill(knife, true);
    knife.setParent(nullptr, true);
    toolGiven_ = true;
    // Covered already (a finger can paint before the knife is handed over):
    // the knife goes straight on to the exit instead of becoming a tool.
    if (covered_) {
        StartRoutine(OnNextScene());
        co_return;
    }
    Knife->AddComponent<CreamKnifeDrag>();
}

void CreamOnCake::takeToolAway() {
    if (!Knife) return;
    if (auto* drag = Knife->GetComponent<CreamKnifeDrag>()) Destroy(drag);
}

void CreamOnCake::OnComplete() {
    if (!bound_ || covered_) return;
    covered_ = true;
    takeToolAway();
    if (toolGiven_) StartRoutine(OnNextScene());
}

Routine CreamOnCake::OnNextScene() {
    co_await Wait(0.5);

    // The knife has no parent now: this is a world place.
    Tw().jump(Knife->transform(), {10, 2.54f, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    Tw().localMoveX(Plate->transform(), 10, 0.3f);
    Vibrate(10);
    co_await Wait(0.3);

    HandOverTo(sceneName);
}

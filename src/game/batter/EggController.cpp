/*
 * Takes the egg through two taps, with the collider closed while it moves between them. The scene
 * calls EggWork for the first tap; its routine knocks and cracks the egg, and only then subscribes
 * EggClick2 to EggDown for the second. That one swaps the egg for the breaking animation and ends
 * with OnComplete. EggIndi is shown whenever a tap is awaited.
 */
#include "game/batter/EggController.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/helpers/OnDown.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void EggController::Start() {
    if (!bound()) return;
    StartRoutine(Entry());
}

Routine EggController::Entry() {
    hopTo(*Egg, *StartPos, 0.6f);
    play(EnterSound);
    // As long as the hop above, so the hint appears when the egg has landed.
    co_await Wait(0.6);

    show(EggIndi, true);
}

void EggController::EggWork() {
    if (!bound()) return;
    StartRoutine(EggWorking());
    show(EggIndi, false);
}

Routine EggController::EggWorking() {
    // Closed first, so a second tap during the knock cannot start this routine again.
    enable(EggCol, false);
    Tw().localMove(Egg->transform(), CrackPos->transform().localPosition(), 0.6f).ease(Ease::OutBounce);
    Vibrate(20);
    play(EggClick);
    // A hundredth longer than the knock, so the crack shows once the bounce is over.
    co_await Wait(0.61);

    // Without both the renderer and the cracked picture the egg keeps its look, and the steps go
    // on regardless.
    if (EggSp && CrackeSp) EggSp->sprite = CrackeSp;
    co_await hop(*Egg, *OpenPos, 0.4f);

    // Listening starts with the collider, so no press reaches the break before the crack is done.
    EggDown->OnClick.AddListener(*this, [this] { EggClick2(); });
    enable(EggCol, true);
    show(EggIndi, true);
}

void EggController::EggClick2() {
    // Closing the collider at once keeps a quick further tap from breaking the egg again and
    // firing OnComplete twice.
    enable(EggCol, false);
    show(EggIndi, false);
    StartRoutine(Egg_Break());
}

Routine EggController::Egg_Break() {
    play(EggBreak);
    show(EggAnim, true);
    show(Egg, false);
    // Gives the breaking animation 0.4 seconds on screen before listeners move on.
    co_await Wait(0.4);

    OnComplete.Invoke();
}

void EggController::describe(cb::TypeBuilder<EggController>& t) {
    t.required("Egg", &EggController::Egg)
        .field("EggSp", &EggController::EggSp)
        .field("CrackeSp", &EggController::CrackeSp)
        .required("StartPos", &EggController::StartPos)
        .required("CrackPos", &EggController::CrackPos)
        .required("OpenPos", &EggController::OpenPos)
        .field("EggIndi", &EggController::EggIndi)
        .field("EggAnim", &EggController::EggAnim)
        .field("EggCol", &EggController::EggCol)
        .required("EggDown", &EggController::EggDown)
        .field("EggClick", &EggController::EggClick)
        .field("EggBreak", &EggController::EggBreak)
        .field("EnterSound", &EggController::EnterSound)
        .field("OnComplete", &EggController::OnComplete)
        .method("EggWork", &EggController::EggWork);
}

/*
 * Runs as two coroutines joined by one tap: Entry brings the box in and switches its collider on,
 * OnSugarDown starts SugarWorking, and that ends by invoking OnComplete. Fixed waits keep the
 * steps in order, so a changed tween length needs its wait changed too.
 */
#include "game/batter/SugarController.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void SugarController::Start() {
    if (!bound())
        return;
    StartRoutine(Entry());
}

Routine SugarController::Entry() {
    hopTo(*SugarBox, *SugarPos, 0.5f);
    play(EnterSound);
    co_await Wait(0.5);

    enable(_SugarBox, true);
    show(Indi, true);
}

void SugarController::OnSugarDown() {
    if (!bound()) return;
    StartRoutine(SugarWorking());
}

Routine SugarController::SugarWorking() {
    // Off before the first wait, so the box takes no second tap while it pours.
    enable(_SugarBox, false);
    show(Indi, false);
    co_await tip(*SugarBox, 110, 0.5f, Ease::InBounce);

    play(DropSound);
    if (SugarPar) SugarPar->Play();
    co_await Wait(0.2);

    Tw().scale(BowlSugar->transform(), 1.0f, 2.2f);
    // Matches the heap's 2.2 s growth, so sound and particles stop as it reaches full size.
    co_await Wait(2.2);

    stop(DropSound);
    if (SugarPar) SugarPar->Stop();
    co_await tip(*SugarBox, 0, 0.5f, Ease::OutBack);

    hopTo(*SugarBox, *ExiPos, 0.5f);
    // 0.1 s short of the hop, so OnComplete fires while the box is still leaving.
    co_await Wait(0.4);

    Vibrate(10);
    OnComplete.Invoke();
}

void SugarController::describe(cb::TypeBuilder<SugarController>& t) {
    t.required("SugarBox", &SugarController::SugarBox)
        .field("_SugarBox", &SugarController::_SugarBox)
        .required("SugarPos", &SugarController::SugarPos)
        .required("ExiPos", &SugarController::ExiPos)
        .required("BowlSugar", &SugarController::BowlSugar)
        .field("SugarPar", &SugarController::SugarPar)
        .field("Indi", &SugarController::Indi)
        .field("DropSound", &SugarController::DropSound)
        .field("EnterSound", &SugarController::EnterSound)
        .field("OnComplete", &SugarController::OnComplete)
        .method("OnSugarDown", &SugarController::OnSugarDown);
}

/*
 * Drives the scene as a chain of press handlers, each starting a coroutine that ends by arming the
 * next press: stove, cheese plate, spatula, second pan. The chain is broken once, where
 * cheesePlate_Work shows the sugar station and SpectulaEnter has to be called to go on. Stirring
 * alone can take several presses; SpectulaDown and SpectulaUp keep its progress in the alpha of
 * CaramelSp. Steps are timed by fixed waits set against the tween lengths, so the two must be
 * changed together.
 */
#include "game/caramel/CaramelMaking.h"

#include "engine/scene/Registry.h"
#include "game/station/ContinuousBuzz.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

// Presses can arrive in the first frame, before Start, so the bindings are
// checked when the scene wakes the station.
void CaramelMaking::Awake() {
    checkBindings();
}

void CaramelMaking::OnStoveOn() {
    if (!bound()) return;
    play(StoveBtnSound);
    // Off at once, so the switch takes one press and OnNextWork is not started twice.
    enable(BtnCol, false);
    if (StoveBtn) StoveBtn->sprite = StoveOn;
    show(StoveIndii, false);
    show(SmokePar, true);
    StartRoutine(OnNextWork());
    play(FireSound);
    Vibrate(10);
}

Routine CaramelMaking::OnNextWork() {
    co_await Wait(1.5);

    show(FryPan, true);
    hopTo(*FryPan, *frypanPos, 0.7f, 2);
    play(EnterSound);
    // Shorter than the pan's 0.7 s hop, so the plate sets off while the pan is still landing.
    co_await Wait(0.5);

    show(CheesePlate, true);
    co_await hop(*CheesePlate, *PlatePos, 0.5f, 1.1f);

    show(CheeseIndi, true);
    // The hop above is awaited, so the plate becomes pressable only once it has arrived.
    enable(CheesePlateCol, true);
}

void CaramelMaking::cheesePlate_Click() {
    if (bound()) StartRoutine(cheesePlate_Work());
}

Routine CaramelMaking::cheesePlate_Work() {
    show(CheeseIndi, false);
    enable(CheesePlateCol, false);
    tipTo(*CheesePlate, 64, 0.5f, Ease::OutBounce);
    co_await Wait(0.49);

    Transform& cheese = Cheese->transform();
    Tw().localMove(cheese, {-6.94f, 0.67f, 0}, 0.5f);
    Tw().rotateLocal(cheese, {0, 0, -59.57f}, 0.5f);
    co_await Wait(0.5);

    // The slide lands before the cheese changes parents: a last frame of it
    // would otherwise be written in the pan's space.
    Tw().kill(cheese, true);
    play(DropButterSound);
    // From here the cheese belongs to the pan and moves with it, and the turn to zero below is
    // measured against the pan, not the plate.
    cheese.setParent(&FryPan->transform(), true);
    Tw().rotateLocal(cheese, {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    // Set upright first, 0.3 s, so that the plate is level again before it hops away.
    Tw().rotateLocal(CheesePlate->transform(), {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    Tw().jumpLocal(CheesePlate->transform(), {10, 2, 0}, 1.1f, 1, 0.5f);
    co_await Wait(0.5);

    play(FrySound);
    // The lump shrinks to nothing while the melted cheese grows, both over 3 s; the 3.5 s wait
    // lets the frying sound run half a second longer.
    Tw().scale(cheese, 0.0f, 3.0f);
    Tw().scale(MeltedCheese->transform(), 1.0f, 3.0f);
    co_await Wait(3.5);

    stop(FrySound);
    // This routine ends here with the spatula still out of play; SpectulaEnter brings it in.
    show(SugarController, true);
}

void CaramelMaking::SpectulaEnter() {
    if (!bound()) return;
    show(Spectula, true);
    hopTo(*Spectula, *SpectulaPos, 0.5f, 1.1f);
    StartRoutine(SpectulaWork());
}

Routine CaramelMaking::SpectulaWork() {
    // As long as the spatula's hop, so it cannot be grabbed before it has settled.
    co_await Wait(0.5);
    enable(SpectulaCol, true);
    show(SpectulaIndi, true);
    show(CaramelCanvas, true);
}

void CaramelMaking::SpectulaDown() {
    if (!bound()) return;
    // One buzz chain at a time, even when a press follows a release within a frame.
    StopRoutine(buzz_);
    // Cleared before the chain starts, since the flag begins as true and each release sets it
    // again.
    StopVibrate = false;
    buzz_ = StartRoutine(waitVibra(*this, StopVibrate));

    show(SpectulaIndi, false);
    enable(SpectulaAnim, true);
    enable(CaramelAnim, true);

    // Every press gets a full 2.5 s from where the caramel stands; the fades
    // of earlier presses, paused at their release, are done with.
    Tw().kill(*CaramelSp);
    Tw().fade(*CaramelSp, 1.0f, 0.4f).speedBased();
    if (CaramelBar) {
        // A progress bar grows evenly with the time worked: 0.3 a second.
        Tw().kill(*CaramelBar);
        // Being speed based, the time left depends on the fill: from 0.4 there is 0.6 to go, which
        // takes 2 s.
        Tw().fill(*CaramelBar, 1.0f, 0.3f).speedBased().ease(Ease::Linear);
    }
    play(MixSound);
}

void CaramelMaking::SpectulaUp() {
    if (!bound()) return;
    StopVibrate = true;
    // Paused rather than finished, so the alpha stays where the child let go and the next press
    // carries on from it.
    Tw().pause(*CaramelSp);
    if (CaramelBar) Tw().pause(*CaramelBar);
    enable(CaramelAnim, false);
    enable(SpectulaAnim, false);
    stop(MixSound);

    // The alpha decides, not the bar, and it is tested only on release: holding on after the
    // caramel has formed does nothing until the spatula is let go. Below 1 the hint returns and
    // the collider stays on for another press.
    if (CaramelSp->color.a < 1.0f) {
        show(SpectulaIndi, true);
        return;
    }
    show(Cheese, false);
    show(MeltedCheese, false);
    show(BowlSugar, false);
    // The spatula is done with, so no later press may restart the stirring or finish it a second
    // time.
    enable(SpectulaCol, false);
    Tw().jumpLocal(Spectula->transform(), {10, 4, 0}, 1.1f, 1, 0.5f);
    StartRoutine(CaramelWork());
    show(CaramelCanvas, false);
}

Routine CaramelMaking::CaramelWork() {
    co_await Wait(1.5);

    // Off the stove, so the pan stays behind when the stove slides away; from
    // here its place is a world place.
    Transform& pan = FryPan->transform();
    pan.setParent(nullptr, true);
    // Its 0.5 s hop ended a second ago, so it is hidden out of play and not in mid-air.
    show(Spectula, false);
    Tw().jump(pan, {1.31f, 0.25f, 0}, 1.1f, 1, 0.5f);
    if (StoveBtn) StoveBtn->sprite = StoveOff;
    show(SmokePar, false);
    co_await Wait(0.1);

    stop(FireSound);
    Tw().localMoveX(Stove->transform(), -20, 0.6f);
    co_await Wait(0.5);

    // The pan's 0.5 s hop began 0.6 s earlier, so it has landed when FryPan2 takes its place. All
    // later steps use FryPan2.
    show(FryPan2, true);
    show(FryPan, false);
    Tw().localMoveX(Bowl->transform(), 0, 0.6f);
    play(EnterSound);
    co_await Wait(0.7);

    // The bowl's slide takes 0.6 s and the wait 0.7 s, so pouring cannot be started before the
    // bowl is there.
    enable(frypan2, true);
    show(PanIndi, true);
}

void CaramelMaking::Pan2Click() {
    if (!bound()) return;
    enable(frypan2, false);
    show(PanIndi, false);
    tipTo(*FryPan2, 45, 0.5f, Ease::InBounce);
    StartRoutine(Pan2Work());
}

Routine CaramelMaking::Pan2Work() {
    // Covers the 0.5 s tip that Pan2Click started, so the caramel does not flow from a level pan.
    co_await Wait(0.5);

    play(PourCream);
    show(Caramel2Anim, true);
    co_await Wait(0.3);

    Tw().scale(Pan2Caramel->transform(), 0.0f, 1.3f);
    Tw().scale(InBowlCaramel->transform(), 1.0f, 2.5f);
    // Set by the slower of the two: the pan is empty after 1.3 s, the bowl full after 2.5 s.
    co_await Wait(2.5);

    stop(PourCream);
    Tw().rotateLocal(FryPan2->transform(), {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    Tw().jumpLocal(FryPan2->transform(), {12, 0.25f, 0}, 1.1f, 1, 0.5f);
    Tw().localMoveX(Bowl->transform(), -12, 0.5f);
    // Lets pan and bowl both finish leaving before the scene is handed over.
    co_await Wait(0.5);

    HandOverTo("2.CaramelCone");
}

void CaramelMaking::Loopibration() { StartRoutine(waitVibra(*this, StopVibrate)); }

void CaramelMaking::describe(cb::TypeBuilder<CaramelMaking>& t) {
    // Members dereferenced directly are required, and the handlers test bound() before relying on
    // them. The plain fields are tested for null or passed on as pointers, so a new direct use of
    // one means making it required.
    t.field("StoveBtn", &CaramelMaking::StoveBtn)
        .required("CaramelSp", &CaramelMaking::CaramelSp)
        .field("StoveOn", &CaramelMaking::StoveOn)
        .field("StoveOff", &CaramelMaking::StoveOff)
        .field("StoveIndii", &CaramelMaking::StoveIndii)
        .field("SmokePar", &CaramelMaking::SmokePar)
        .field("CheeseIndi", &CaramelMaking::CheeseIndi)
        .field("SugarController", &CaramelMaking::SugarController)
        .field("SpectulaIndi", &CaramelMaking::SpectulaIndi)
        .required("FryPan2", &CaramelMaking::FryPan2)
        .field("PanIndi", &CaramelMaking::PanIndi)
        .field("Caramel2Anim", &CaramelMaking::Caramel2Anim)
        .field("CaramelCanvas", &CaramelMaking::CaramelCanvas)
        .field("BtnCol", &CaramelMaking::BtnCol)
        .field("CheesePlateCol", &CaramelMaking::CheesePlateCol)
        .field("SpectulaCol", &CaramelMaking::SpectulaCol)
        .field("frypan2", &CaramelMaking::frypan2)
        .required("FryPan", &CaramelMaking::FryPan)
        .required("frypanPos", &CaramelMaking::frypanPos)
        .required("PlatePos", &CaramelMaking::PlatePos)
        .required("CheesePlate", &CaramelMaking::CheesePlate)
        .required("Cheese", &CaramelMaking::Cheese)
        .required("MeltedCheese", &CaramelMaking::MeltedCheese)
        .required("SpectulaPos", &CaramelMaking::SpectulaPos)
        .required("Spectula", &CaramelMaking::Spectula)
        .field("BowlSugar", &CaramelMaking::BowlSugar)
        .required("Stove", &CaramelMaking::Stove)
        .required("Bowl", &CaramelMaking::Bowl)
        .required("Pan2Caramel", &CaramelMaking::Pan2Caramel)
        .required("InBowlCaramel", &CaramelMaking::InBowlCaramel)
        .field("SpectulaAnim", &CaramelMaking::SpectulaAnim)
        .field("CaramelAnim", &CaramelMaking::CaramelAnim)
        .field("StoveBtnSound", &CaramelMaking::StoveBtnSound)
        .field("EnterSound", &CaramelMaking::EnterSound)
        .field("DropButterSound", &CaramelMaking::DropButterSound)
        .field("FireSound", &CaramelMaking::FireSound)
        .field("PourCream", &CaramelMaking::PourCream)
        .field("MixSound", &CaramelMaking::MixSound)
        .field("FrySound", &CaramelMaking::FrySound)
        .field("CaramelBar", &CaramelMaking::CaramelBar)
        .method("OnStoveOn", &CaramelMaking::OnStoveOn)
        .method("cheesePlate_Click", &CaramelMaking::cheesePlate_Click)
        .method("SpectulaEnter", &CaramelMaking::SpectulaEnter)
        .method("SpectulaDown", &CaramelMaking::SpectulaDown)
        .method("SpectulaUp", &CaramelMaking::SpectulaUp)
        .method("Pan2Click", &CaramelMaking::Pan2Click)
        .method("Loopibration", &CaramelMaking::Loopibration);
}

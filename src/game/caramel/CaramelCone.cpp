/*
 * Plays two halves, each set off by a tap: Entry arms the bowl, bowlClick runs BowlWork, which
 * arms the cone, and ConeClick runs ConeWork, which hands over to the next scene. The colliders
 * keep this order, each switched on when its step is ready and off again at its tap.
 */
#include "game/caramel/CaramelCone.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void CaramelCone::Awake() {
    checkBindings();
}

void CaramelCone::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine CaramelCone::Entry() {
    hopTo(*Bowl, *BowlPos, 0.5f, 1.2f);
    play(EnterSound);
    co_await Wait(0.5);

    show(BowlIndi, true);
    // Comes after the hop's 0.5 s, so the tap meets a bowl at rest.
    enable(BowlCol, true);
}

void CaramelCone::bowlClick() {
    if (!bound()) return;
    show(BowlIndi, false);
    enable(BowlCol, false);
    StartRoutine(BowlWork());
}

Routine CaramelCone::BowlWork() {
    co_await tip(*Bowl, 60.8f, 0.5f, Ease::InBounce);

    play(PourSound);
    show(PourAnim, true);
    co_await Wait(0.5);

    Tw().scale(BowlCaramel->transform(), 0.0f, 1.8f);
    Tw().scale(ConeCaramel->transform(), 0.7f, 2.2f);
    // The bowl empties in 1.8 s and the cone fills in 2.2 s, so 2.5 s outlasts both and the sound
    // stops 0.3 s after the cone is full.
    co_await Wait(2.5);

    stop(PourSound);
    Tw().rotateLocal(Bowl->transform(), {0, 0, 0}, 0.3f);
    co_await Wait(0.3);

    Tw().jumpLocal(Bowl->transform(), {10, 2, 0}, 1.2f, 1, 0.5f);
    // Shorter than the hop: the cone is ready while the bowl is still in the air.
    co_await Wait(0.3);

    show(ConeIndi, true);
    enable(ConeCol, true);
}

void CaramelCone::ConeClick() {
    if (!bound()) return;
    show(ConeIndi, false);
    enable(ConeCol, false);
    StartRoutine(ConeWork());
}

Routine CaramelCone::ConeWork() {
    show(Cone, false);
    show(ReadyCone, true);
    play(ConeClick_sound);
    // Two yoyo loops of 0.15 s go to 0.75 and back, 0.3 s in all, which leaves 0.5 s of rest
    // before the hop.
    Tw().scale(ReadyCone->transform(), 0.75f, 0.15f).loops(2, LoopType::Yoyo);
    co_await Wait(0.8);

    Tw().jumpLocal(ReadyCone->transform(), {11, 2, 0}, 1.2f, 1, 0.5f);
    co_await Wait(0.5);

    HandOverTo("BatterMake");
}

void CaramelCone::describe(cb::TypeBuilder<CaramelCone>& t) {
    // The required members are dereferenced without a null test.
    t.required("Bowl", &CaramelCone::Bowl)
        .required("BowlCaramel", &CaramelCone::BowlCaramel)
        .field("Cone", &CaramelCone::Cone)
        .required("ConeCaramel", &CaramelCone::ConeCaramel)
        .required("BowlPos", &CaramelCone::BowlPos)
        .field("BowlIndi", &CaramelCone::BowlIndi)
        .field("ConeIndi", &CaramelCone::ConeIndi)
        .field("BowlCol", &CaramelCone::BowlCol)
        .field("ConeCol", &CaramelCone::ConeCol)
        .field("PourAnim", &CaramelCone::PourAnim)
        .required("ReadyCone", &CaramelCone::ReadyCone)
        .field("EnterSound", &CaramelCone::EnterSound)
        .field("ConeClick_sound", &CaramelCone::ConeClick_sound)
        .field("PourSound", &CaramelCone::PourSound)
        .method("bowlClick", &CaramelCone::bowlClick)
        .method("ConeClick", &CaramelCone::ConeClick);
}

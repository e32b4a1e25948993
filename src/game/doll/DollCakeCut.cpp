/*
 * Runs the cutting of the doll cake as two coroutines with one tap between them. Entry() brings in
 * the plate and the knife and then enables the knife's collider; KnifeOnDown() accepts the first
 * press and starts KnifeWork(), which times the sawing, clears the cake away and hands over to the
 * next scene.
 */
#include "game/doll/DollCakeCut.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void DollCakeCut::Awake() {
    checkBindings();
}

void DollCakeCut::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine DollCakeCut::Entry() {
    Tw().localMoveX(Plate2->transform(), 0, 0.5f);
    play(EnterSound);
    co_await Wait(0.5);

    Tw().jumpLocal(Knife->transform(), {1.3f, 2.4f, 0}, 1.5f, 1, 0.5f);
    co_await Wait(0.5);

    // Enabled after the knife's hop of 0.5 seconds, so the tap is invited once the knife has
    // landed.
    enable(KnifeCol, true);
    show(KnifeIndi, true);
    show(CutIndi, true);
}

void DollCakeCut::KnifeOnDown() {
    // pressed_ is not cleared again, so a second press cannot start another KnifeWork() and with
    // it a second hand-over.
    if (!bound() || pressed_) return;
    pressed_ = true;
    enable(KnifeCol, false);
    show(KnifeIndi, false);
    enable(KnifeAnim, true);
    play(CutSound);
    StartRoutine(KnifeWork());
}

Routine DollCakeCut::KnifeWork() {
    // This wait alone decides how long the sawing lasts; the end of the animation is not asked
    // for, so a longer one is cut off at 6 seconds.
    co_await Wait(6.0);

    show(CutIndi, false);
    stop(CutSound);
    // Switched off before the tweens below take over the knife's position and rotation.
    enable(KnifeAnim, false);
    Tw().jumpLocal(Knife->transform(), {14.5f, 3, 0}, 2, 1, 0.5f);
    Tw().rotateLocal(Knife->transform(), {0, 0, 0}, 0.5f);
    co_await Wait(0.2);

    Tw().jumpLocal(UpperPart->transform(), {-14, 3, 0}, 2, 1, 0.5f);
    // Raised as the top sets off, not when it lands; the wait of 0.8 seconds then covers its
    // flight of 0.5.
    OnComplete.Invoke();
    co_await Wait(0.8);

    Tw().moveX(Plate2->transform(), -13, 0.5f);
    co_await Wait(0.5);

    HandOverTo("3.BlueDollDressShape");
}

void DollCakeCut::describe(cb::TypeBuilder<DollCakeCut>& t) {
    t.required("Plate2", &DollCakeCut::Plate2)
        .required("Knife", &DollCakeCut::Knife)
        .required("UpperPart", &DollCakeCut::UpperPart)
        .field("CutIndi", &DollCakeCut::CutIndi)
        .field("KnifeIndi", &DollCakeCut::KnifeIndi)
        .field("KnifeCol", &DollCakeCut::KnifeCol)
        .field("KnifeAnim", &DollCakeCut::KnifeAnim)
        .field("EnterSound", &DollCakeCut::EnterSound)
        .field("CutSound", &DollCakeCut::CutSound)
        .field("OnComplete", &DollCakeCut::OnComplete)
        .method("KnifeOnDown", &DollCakeCut::KnifeOnDown);
}

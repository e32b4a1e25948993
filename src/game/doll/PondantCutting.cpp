/*
 * Timed routines on either side of a single tap drive this stage. Entry brings in board and knife
 * and then arms the knife's collider; KnifeClick latches pressed_ and starts KnifeWork. That
 * routine raises the bones one by one, sends the knife off, parts the piece from the fondant,
 * lowers the bones again and hands over. The waits are matched to the tweens they follow, so
 * durations and waits have to be changed together.
 */
#include "game/doll/PondantCutting.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void PondantCutting::Awake() {
    checkBindings();
}

void PondantCutting::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine PondantCutting::Entry() {
    Tw().jumpLocal(Board->transform(), {0, -3.096f, 0}, 1.5f, 1, 0.5f);
    play(EnterSound);
    co_await Wait(0.5);

    Tw().jumpLocal(Knife->transform(), {1.764f, -2.161f, 0}, 1.5f, 1, 0.5f);
    co_await Wait(0.5);

    // Both jumps have had their 0.5 s by now, so the knife is at rest when it can be tapped.
    enable(KnifeCol, true);
    show(KnifeIndi, true);
    show(PondantIndi, true);
}

void PondantCutting::KnifeClick() {
    // One cut: the collider goes off, and a call that reaches here another
    // way still starts no second cut (and no second hand-over).
    if (!bound() || pressed_) return;
    pressed_ = true;
    enable(KnifeCol, false);
    show(KnifeIndi, false);
    enable(KnifeAnim, true);
    play(cutSound);
    StartRoutine(KnifeWork());
}

Routine PondantCutting::KnifeWork() {
    co_await Wait(0.3);

    for (GameObject* bone : AllBones) {
        // The wait equals the tween's length, so one bone is up before the next starts: five bones
        // take 2 s. A null entry moves nothing but still costs its 0.4 s.
        if (bone) Tw().localMoveY(bone->transform(), bone->transform().localPosition().y + kWave, 0.4f);
        co_await Wait(0.4);
    }
    co_await Wait(0.2);

    enable(KnifeAnim, false);
    show(PondantIndi, false);
    if (KnifeSp) KnifeSp->setSortingOrder(20);
    Tw().jumpLocal(Knife->transform(), {12, 2, 0}, 1.5f, 1, 0.5f);
    co_await Wait(0.5);

    // The piece stays on the board's place while the rest slides away.
    PondantPiece->transform().setParent(&transform(), true);
    Tw().localMoveX(Pondant->transform(), -11, 0.4f).ease(Ease::InBounce);
    stop(cutSound);
    // Raised as the slide starts; the 0.5 s wait below outlasts its 0.4 s.
    OnComplete.Invoke();
    co_await Wait(0.5);

    for (GameObject* bone : AllBones) {
        // The target is taken from the current height, so a bone raised from 1.0 to 1.4 returns to
        // 1.0. A new fall starts every 0.05 s while each lasts 0.2 s, so neighbours overlap; the
        // wait after the loop lets the last one land.
        if (bone) Tw().localMoveY(bone->transform(), bone->transform().localPosition().y - kWave, 0.2f);
        co_await Wait(0.05);
    }
    co_await Wait(0.3);

    HandOverTo("BatterMake");
}

void PondantCutting::describe(cb::TypeBuilder<PondantCutting>& t) {
    t.required("Board", &PondantCutting::Board)
        .required("Knife", &PondantCutting::Knife)
        .required("Pondant", &PondantCutting::Pondant)
        .required("PondantPiece", &PondantCutting::PondantPiece)
        .field("PondantIndi", &PondantCutting::PondantIndi)
        .field("KnifeIndi", &PondantCutting::KnifeIndi)
        .field("KnifeCol", &PondantCutting::KnifeCol)
        .field("KnifeAnim", &PondantCutting::KnifeAnim)
        .field("KnifeSp", &PondantCutting::KnifeSp)
        .field("AllBones", &PondantCutting::AllBones)
        .field("EnterSound", &PondantCutting::EnterSound)
        .field("cutSound", &PondantCutting::cutSound)
        .field("OnComplete", &PondantCutting::OnComplete)
        .method("KnifeClick", &PondantCutting::KnifeClick);
}

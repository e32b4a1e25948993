/*
 * The slab's own scale is the progress of this stage: RollpinClick tweens it towards kRolled,
 * RollpinUp stops the tween and reads how far it got. Entry must run first, since it stores the
 * colour that later selects the cutting stage and enables the pin's collider. A release at full
 * stretch sets rolled_, which closes both handlers, and PondantComp then swaps the stages.
 */
#include "game/doll/PondantMake.h"

#include "engine/scene/Registry.h"
#include "game/doll/DollColour.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void PondantMake::Awake() {
    checkBindings();
}

void PondantMake::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine PondantMake::Entry() {
    colour_ = doll::colourFor(world(), "PondantMake");
    const Sprite* pics[] = {PinkPondant, YellowPondant, BluePondant, Yellow2Pondant};
    // A colour without a bound sprite keeps the picture the renderer already has.
    if (PondantSp && pics[colour_]) PondantSp->sprite = pics[colour_];
    Tw().jumpLocal(Board->transform(), {0, -3.26f, 0}, 1, 1, 0.5f);
    play(EnterSound);
    co_await Wait(0.5);

    // The routine resumes here only when the hop is over, so the pin can't be pressed on its way
    // to the board.
    co_await hop(*RollingPin, *RollingPinPos, 0.5f);

    enable(RollingPinCol, true);
    show(RollingIndi, true);
}

void PondantMake::RollpinClick() {
    if (!bound() || rolled_) return;
    show(RollingIndi, false);
    enable(RollingAnim, true);
    // A new press carries on from the stretch reached, over what is left.
    Transform& slab = Pondant->transform();
    // Ends any earlier scale tween first, so that two never drive the slab at once.
    Tw().kill(slab);
    // With a speed instead of a fixed time, a slab already half stretched needs less holding than
    // a fresh one.
    Tw().scale(slab, kRolled, kRollSpeed).speedBased();
    play(RollingPinSound);
}

void PondantMake::RollpinUp() {
    if (!bound() || rolled_) return;
    enable(RollingAnim, false);
    stop(RollingPinSound);
    Tw().kill(Pondant->transform());
    // Only x is compared: 1.54 asks for another press, 1.55 passes. The tween is killed before
    // this test, so the slab stops growing whichever way it goes.
    if (Pondant->transform().localScale().x < kRolled.x) {
        show(RollingIndi, true);
        return;
    }
    // Latched before PondantComp raises OnComplete, so a listener can't start the rolling again.
    rolled_ = true;
    enable(RollingPinCol, false);
    StartRoutine(PondantComp());
}

Routine PondantMake::PondantComp() {
    OnComplete.Invoke();
    Tw().jumpLocal(RollingPin->transform(), {13, 2, 0}, 1, 1, 0.5f);
    co_await Wait(0.5);

    Tw().localMoveX(Board->transform(), -11, 0.5f);
    co_await Wait(0.5);

    // Same colour order as the sprite table in Entry; colour 1 opens YellowCuttingMode.
    GameObject* stages[] = {CuttingMode, YellowCuttingMode, BlueCuttingMode, Yellow2CuttingMode};
    // The next stage is shown before this one is hidden, which leaves no moment with neither on.
    show(stages[colour_], true);
    show(RollingMode, false);
}

void PondantMake::describe(cb::TypeBuilder<PondantMake>& t) {
    t.required("RollingPin", &PondantMake::RollingPin)
        .required("Board", &PondantMake::Board)
        .required("Pondant", &PondantMake::Pondant)
        .required("RollingPinPos", &PondantMake::RollingPinPos)
        .field("RollingIndi", &PondantMake::RollingIndi)
        .field("RollingMode", &PondantMake::RollingMode)
        .field("CuttingMode", &PondantMake::CuttingMode)
        .field("YellowCuttingMode", &PondantMake::YellowCuttingMode)
        .field("BlueCuttingMode", &PondantMake::BlueCuttingMode)
        .field("Yellow2CuttingMode", &PondantMake::Yellow2CuttingMode)
        .field("RollingAnim", &PondantMake::RollingAnim)
        .field("RollingPinCol", &PondantMake::RollingPinCol)
        .field("RollingPinSound", &PondantMake::RollingPinSound)
        .field("EnterSound", &PondantMake::EnterSound)
        .field("PinkPondant", &PondantMake::PinkPondant)
        .field("YellowPondant", &PondantMake::YellowPondant)
        .field("BluePondant", &PondantMake::BluePondant)
        .field("Yellow2Pondant", &PondantMake::Yellow2Pondant)
        .field("PondantSp", &PondantMake::PondantSp)
        .field("OnComplete", &PondantMake::OnComplete)
        .method("RollpinClick", &PondantMake::RollpinClick)
        .method("RollpinUp", &PondantMake::RollpinUp);
}

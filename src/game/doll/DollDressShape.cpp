/*
 * Entry picks one cream, one bone and one height limit for the colour, and the rest of the stage
 * works on those picks. Each press through PinDown runs the shaping animator, and each release
 * through PinUp stops it and compares the bone's height with the limit. Once a release passes,
 * shaped_ shuts out further presses and Completing clears the plate away before the hand-over.
 */
#include "game/doll/DollDressShape.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/doll/DollColour.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void DollDressShape::Awake() {
    checkBindings();
}

void DollDressShape::Start() {
    // Entry uses Plate and Pin without a null test, so it must not run with required bindings
    // absent.
    if (bound()) StartRoutine(Entry());
}

Routine DollDressShape::Entry() {
    colour_ = doll::colourFor(world(), "DollDressShape");
    // Both tables share the colour order of kBoneDone and kDecorScene, so a change of order must
    // be made in all four. Colour 2 takes AllBlueBones, BlueCream, the limit 0.3 and
    // "6.BlueDollDecor".
    const std::vector<GameObject*>* bones[] = {&AllBones, &AllYellowBones, &AllBlueBones, &AllYellow2Bones};
    GameObject* dresses[] = {PinkCream, YellowCream, BlueCream, Yellow2Cream};
    Bone4_Val = kBoneDone[colour_];
    SelectedBone = bones[colour_]->empty() ? nullptr : bones[colour_]->front();
    SelectedCream = dresses[colour_];
    if (!SelectedBone)
        log::error("DollDressShape on " + gameObject().path() + ": the first bone of the dress is not bound");
    show(SelectedCream, true);
    // For pink, PinkCream is the selected cream, and hiding it would undo the show above.
    if (colour_ != doll::kPink) show(PinkCream, false);
    // The cream comes in unshaped: the pose the shaping starts from.
    if (DollShapeAnim) DollShapeAnim->setTime(0);
    show(Plate, true);
    play(EnterSound);
    Tw().localMoveX(Plate->transform(), 0, 0.5f);
    co_await Wait(0.5);

    if (SelectedCream) Tw().jumpLocal(SelectedCream->transform(), {0.052f, -1.257f, 0}, 1.5f, 1, 0.5f);
    co_await Wait(0.5);

    show(Pin, true);
    Tw().jumpLocal(Pin->transform(), {0.58f, 2.02f, 0}, 1.5f, 1, 0.5f);
    co_await Wait(0.5);

    // The collider comes on last, after three waits of 0.5 s, so the pin is not offered while it
    // is still jumping in.
    enable(PinCol, true);
    show(PinIndi, true);
}

void DollDressShape::PinDown() {
    if (!bound() || shaped_) return;
    show(PinIndi, false);
    play(RollingSound);
    enable(DollShapeAnim, true);
}

void DollDressShape::PinUp() {
    if (!bound() || shaped_) return;
    stop(RollingSound);
    enable(DollShapeAnim, false);
    // Judged only on release, so a child may keep pressing past the mark. A
    // dress without bones has nothing to measure and is taken as shaped
    // rather than leaving the child pressing for ever (its entry said so).
    if (SelectedBone && SelectedBone->transform().localPosition().y > Bone4_Val) {
        // For pink a bone at 0.7 is above 0.58 and lands here, while one at exactly 0.58 counts as
        // shaped. shaped_ stays false, so the next press is accepted.
        show(PinIndi, true);
        return;
    }
    // Set before OnComplete is raised, so a listener that calls back into PinDown or PinUp returns
    // at once and Completing starts only once.
    shaped_ = true;
    enable(PinCol, false);
    OnComplete.Invoke();
    Tw().jumpLocal(Pin->transform(), {15, 2.02f, 0}, 1.5f, 1, 0.5f);
    StartRoutine(Completing());
}

Routine DollDressShape::Completing() {
    co_await Wait(0.5);

    // The dress leaves with the plate.
    if (SelectedCream) SelectedCream->transform().setParent(&Plate->transform(), true);
    Tw().localMoveX(Plate->transform(), -15.5f, 0.5f);
    co_await Wait(0.5);

    HandOverTo(kDecorScene[colour_]);
}

void DollDressShape::describe(cb::TypeBuilder<DollDressShape>& t) {
    t.required("Pin", &DollDressShape::Pin)
        .required("Plate", &DollDressShape::Plate)
        .field("AllBones", &DollDressShape::AllBones)
        .field("AllYellowBones", &DollDressShape::AllYellowBones)
        .field("AllBlueBones", &DollDressShape::AllBlueBones)
        .field("AllYellow2Bones", &DollDressShape::AllYellow2Bones)
        .field("PinCol", &DollDressShape::PinCol)
        .field("PinIndi", &DollDressShape::PinIndi)
        .field("PinkCream", &DollDressShape::PinkCream)
        .field("BlueCream", &DollDressShape::BlueCream)
        .field("YellowCream", &DollDressShape::YellowCream)
        .field("Yellow2Cream", &DollDressShape::Yellow2Cream)
        .field("DollShapeAnim", &DollDressShape::DollShapeAnim)
        .field("EnterSound", &DollDressShape::EnterSound)
        .field("RollingSound", &DollDressShape::RollingSound)
        .field("OnComplete", &DollDressShape::OnComplete)
        .method("PinDown", &DollDressShape::PinDown)
        .method("PinUp", &DollDressShape::PinUp);
}

#include "game/strawberry/KnifeHandler.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void KnifeHandler::OnEnable() { Arm(); }

void KnifeHandler::Arm() {
    enable(_col, true);
    show(Indi, true);
    StartVal = transform().localPosition().y;
    armed_ = true;
}

void KnifeHandler::OnPointerDown() {
    // The press may come through another collider of the object; only an armed knife chops.
    if (armed_) Chop();
}

void KnifeHandler::Chop() {
    armed_ = false;
    show(Indi, false);
    enable(_col, false);
    play(KnifeSound);

    Tw().localMoveY(transform(), Y_Val, 0.4f);
    Tw().rotateLocal(transform(), {-28, 0, 0}, 0.4f).onComplete([this] {
        Tw().localMoveY(transform(), StartVal, 0.2f);
        Tw().rotateLocal(transform(), {0, 0, 0}, 0.2f);
        // Disarmed first: a listener that enables the knife again then arms it.
        setEnabled(false);
        OnComplete.Invoke();
    });
}

void KnifeHandler::describe(cb::TypeBuilder<KnifeHandler>& t) {
    t.field("Indi", &KnifeHandler::Indi)
        .field("Y_Val", &KnifeHandler::Y_Val)
        .field("_col", &KnifeHandler::_col)
        .field("OnComplete", &KnifeHandler::OnComplete)
        .field("KnifeSound", &KnifeHandler::KnifeSound);
}

/*
 * Sets up the packing view once, at Start: wakes and places the main item, resizes the sprinkles,
 * then hides the listed objects. Unset references are skipped.
 */
#include "game/packing/Packing_SizeController.h"

#include "engine/render/Image.h"
#include "engine/scene/Registry.h"

using namespace cb;

void Packing_SizeController::Start() {
    if (MainPbject) {
        // Off and on again, so whatever it does on activation runs once more.
        MainPbject->SetActive(false);
        MainPbject->SetActive(true);
        // Scale and position come after the reactivation, so they override anything the item sets
        // on itself while waking.
        MainPbject->transform().setLocalScale(ItemScale);
        MainPbject->transform().setLocalPosition(Main_ItemPos);
        // Only the Image component goes off; the object and its children stay active.
        if (auto* img = MainPbject->GetComponent<Image>()) img->setEnabled(false);
    }
    // The scale goes to each direct child rather than the parent, so the sprinkles change size but
    // keep their spacing.
    if (SprinkleObject)
        for (auto& ch : SprinkleObject->children()) ch->transform().setLocalScale(Sprinklescale);
    // This runs last, so an object listed here ends up hidden even if it is also the main item.
    for (GameObject* g : AllItem)
        if (g) g->SetActive(false);
}

void Packing_SizeController::OnCheckPlayParticle() {
    if (SprinkleObject) SprinkleObject->SetActive(false);
}

void Packing_SizeController::describe(cb::TypeBuilder<Packing_SizeController>& t) {
    t.field("MainPbject", &Packing_SizeController::MainPbject)
        .field("ItemScale", &Packing_SizeController::ItemScale)
        .field("Main_ItemPos", &Packing_SizeController::Main_ItemPos)
        .field("SprinkleObject", &Packing_SizeController::SprinkleObject)
        .field("Sprinklescale", &Packing_SizeController::Sprinklescale)
        .field("AllItem", &Packing_SizeController::AllItem)
        .method("OnCheckPlayParticle", &Packing_SizeController::OnCheckPlayParticle);
}

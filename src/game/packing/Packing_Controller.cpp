/*
 * Drives packing as three rounds of choose and confirm. Each choice handler checks its number,
 * shows the chosen picture, records its step in currentStep and brings up NextButton.
 * OnNextButtonClick hides the button again and uses currentStep to decide which grid gives way to
 * which, so the two sides meet only through that field. A choice can be changed freely until Next
 * is pressed, since each pick just replaces the picture before it.
 */
#include "game/packing/Packing_Controller.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/album/CakePicture.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

namespace {

void show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// The sprite is set before the renderer and its object are switched on, so the object never
// appears with the previous choice. Both are switched on because either one being off would hide
// it.
void showRenderer(SpriteRenderer* r, const Sprite* s) {
    if (!r) return;
    r->sprite = s;
    r->setEnabled(true);
    r->gameObject().SetActive(true);
}

// Whether choice a (from 1) is one of the n the lists hold; an error names the wiring fault if not.
bool valid(int a, size_t n, const char* what) {
    // The lower bound is tested first because the handlers use a - 1 as an index: 0 would wrap
    // round to a huge size_t. With an empty list n is 0 and every choice is refused.
    if (a >= 1 && static_cast<size_t>(a) <= n) return true;
    log::error("Packing_Controller: " + std::string(what) + " choice " + std::to_string(a) + " is not one of 1.." +
               std::to_string(n));
    return false;
}

}  // namespace

// The method is given as text, so renaming ShowGrid means changing this string too.
void Packing_Controller::Start() { Invoke("ShowGrid", 0.8f); }

void Packing_Controller::ShowGrid() { show(cakeBoxGrid, true); }

void Packing_Controller::OnClickBoxSelection(int a) {
    // The shorter list sets the limit, because one index reads both. With 4 upper parts and 3
    // trays, choice 4 is refused and choice 3 reads index 2 of each.
    if (!valid(a, std::min(boxes_SelectionUpper.size(), boxes_SelectionTray.size()), "box")) return;
    const size_t k = static_cast<size_t>(a - 1);
    if (ButtonSound) ButtonSound->Play();
    currentStep = 0;
    // This must come before the renderer is switched off and the tweens start, or the picture
    // would show the cake already changed. The flag keeps a second box choice from taking a
    // picture of the cake in its packing place.
    if (CakeObj && !pictureKept_) {
        // The decorated cake as the child left it, plate and all, before it moves into the box.
        pictureKept_ = true;
        KeepCakePicture(*CakeObj);
    }
    if (CakeObj) {
        // Only the renderer on CakeObj itself goes off; the object stays active so it can move
        // into the box.
        if (auto* r = CakeObj->GetComponent<SpriteRenderer>()) r->setEnabled(false);
        Tw().localMove(CakeObj->transform(), CakePosition, 0.4f);
        Tw().scale(CakeObj->transform(), CakeScale, 0.4f);
    }
    showRenderer(box, boxes_SelectionUpper[k]);
    showRenderer(boxtray, boxes_SelectionTray[k]);
    show(NextButton, true);
}

void Packing_Controller::OnClickRibbonSelection(int a) {
    // Ribbon pictures and positions are paired by index, so a ribbon without a position cannot be
    // chosen.
    if (!valid(a, std::min(Ribbon_Selection.size(), ribbonPosition.size()), "ribbon")) return;
    const size_t k = static_cast<size_t>(a - 1);
    if (ButtonSound) ButtonSound->Play();
    currentStep = 1;
    showRenderer(Ribbon, Ribbon_Selection[k]);
    // Each ribbon has its own local position, set anew on every choice so that none keeps the
    // place of the one before.
    if (Ribbon) Ribbon->transform().setLocalPosition(ribbonPosition[k]);
    show(NextButton, true);
}

void Packing_Controller::OnClickCardsSelection(int a) {
    if (!valid(a, Cards_Selection.size(), "card")) return;
    if (ButtonSound) ButtonSound->Play();
    currentStep = 2;
    showRenderer(Cards, Cards_Selection[static_cast<size_t>(a - 1)]);
    show(NextButton, true);
}

void Packing_Controller::OnNextButtonClick() {
    // Hidden first, so Next cannot be pressed again for the same step; the following choice brings
    // it back. currentStep itself stays as it is until that choice.
    show(NextButton, false);
    switch (currentStep) {
        case 0:
            show(cakeBoxGrid, false);
            show(ribbonGrid, true);
            break;
        case 1:
            show(ribbonGrid, false);
            show(cardGrid, true);
            break;
        case 2:
            show(cardGrid, false);
            if (CakeObj) Tw().localMove(CakeObj->transform(), CakeFinalPosition, 0.3f);
            if (BoxObj) {
                Tw().localMove(BoxObj->transform(), BoxFinalPosition, 0.3f);
                Tw().scale(BoxObj->transform(), BoxFinalScale, 0.3f);
            }
            // Raised as the 0.3 s moves begin, not when they end; a listener that needs the cake
            // and box at rest must wait for itself.
            OnComplete.Invoke();
            break;
        // Reached while currentStep is still -1: nothing has been chosen, so no grid changes.
        default:
            break;
    }
}

// currentStep is left out: it is running state and starts from -1 in code.
void Packing_Controller::describe(cb::TypeBuilder<Packing_Controller>& t) {
    t.field("CakeObj", &Packing_Controller::CakeObj)
        .field("CakePosition", &Packing_Controller::CakePosition)
        .field("CakeScale", &Packing_Controller::CakeScale)
        .field("cakeBoxGrid", &Packing_Controller::cakeBoxGrid)
        .field("ribbonGrid", &Packing_Controller::ribbonGrid)
        .field("cardGrid", &Packing_Controller::cardGrid)
        .field("NextButton", &Packing_Controller::NextButton)
        .field("boxes_SelectionUpper", &Packing_Controller::boxes_SelectionUpper)
        .field("boxes_SelectionTray", &Packing_Controller::boxes_SelectionTray)
        .field("box", &Packing_Controller::box)
        .field("boxtray", &Packing_Controller::boxtray)
        .field("BoxObj", &Packing_Controller::BoxObj)
        .field("BoxFinalPosition", &Packing_Controller::BoxFinalPosition)
        .field("BoxFinalScale", &Packing_Controller::BoxFinalScale)
        .field("CakeFinalPosition", &Packing_Controller::CakeFinalPosition)
        .field("Ribbon", &Packing_Controller::Ribbon)
        .field("Ribbon_Selection", &Packing_Controller::Ribbon_Selection)
        .field("ribbonPosition", &Packing_Controller::ribbonPosition)
        .field("Cards", &Packing_Controller::Cards)
        .field("Cards_Selection", &Packing_Controller::Cards_Selection)
        .field("ButtonSound", &Packing_Controller::ButtonSound)
        .field("OnComplete", &Packing_Controller::OnComplete)
        .method("ShowGrid", &Packing_Controller::ShowGrid)
        .method("OnClickBoxSelection", &Packing_Controller::OnClickBoxSelection)
        .method("OnClickRibbonSelection", &Packing_Controller::OnClickRibbonSelection)
        .method("OnClickCardsSelection", &Packing_Controller::OnClickCardsSelection)
        .method("OnNextButtonClick", &Packing_Controller::OnNextButtonClick);
}

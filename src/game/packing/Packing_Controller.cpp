#include "game/packing/Packing_Controller.h"

#include <string>

#include "engine/core/Log.h"
#include "game/helpers/GameServices.h"

using namespace cb;
using namespace game;

namespace {

void show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void showRenderer(SpriteRenderer* r, const Sprite* s) {
    if (!r) return;
    r->sprite = s;
    r->setEnabled(true);
    r->gameObject().SetActive(true);
}

// Choice a (from 1) of a list, or null with an error naming the wiring fault.
template <class T>
const T* pick(const std::vector<T>& list, int a, const char* what) {
    if (a >= 1 && a <= static_cast<int>(list.size())) return &list[static_cast<size_t>(a - 1)];
    log::error("Packing_Controller: " + std::string(what) + " choice " + std::to_string(a) + " is not one of 1.." +
               std::to_string(list.size()));
    return nullptr;
}

}  // namespace

void Packing_Controller::Start() { Invoke("ShowGrid", 0.8f); }

void Packing_Controller::ShowGrid() { show(cakeBoxGrid, true); }

void Packing_Controller::OnClickBoxSelection(int a) {
    const Sprite* const* lid = pick(boxes_SelectionUpper, a, "box");
    const Sprite* const* tray = pick(boxes_SelectionTray, a, "box tray");
    if (!lid || !tray) return;
    if (ButtonSound) ButtonSound->Play();
    currentStep = 0;
    if (CakeObj) {
        if (auto* r = CakeObj->GetComponent<SpriteRenderer>()) r->setEnabled(false);
        Tw().moveLocal(CakeObj->transform(), CakePosition, 0.4f);
        Tw().scale(CakeObj->transform(), CakeScale, 0.4f);
    }
    showRenderer(box, *lid);
    showRenderer(boxtray, *tray);
    show(NextButton, true);
}

void Packing_Controller::OnClickRibbonSelection(int a) {
    const Sprite* const* ribbon = pick(Ribbon_Selection, a, "ribbon");
    if (!ribbon) return;
    if (ButtonSound) ButtonSound->Play();
    currentStep = 1;
    showRenderer(Ribbon, *ribbon);
    if (Ribbon) {
        if (const Vec3* at = pick(ribbonPosition, a, "ribbon position")) Ribbon->transform().setLocalPosition(*at);
    }
    show(NextButton, true);
}

void Packing_Controller::OnClickCardsSelection(int a) {
    const Sprite* const* card = pick(Cards_Selection, a, "card");
    if (!card) return;
    if (ButtonSound) ButtonSound->Play();
    currentStep = 2;
    showRenderer(Cards, *card);
    show(NextButton, true);
}

void Packing_Controller::OnNextButtonClick() {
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
            if (CakeObj) Tw().moveLocal(CakeObj->transform(), {0, -2.7f, 0}, 0.3f);
            if (BoxObj) {
                Tw().moveLocal(BoxObj->transform(), BoxFinalPosition, 0.3f);
                Tw().scale(BoxObj->transform(), BoxFinalScale, 0.3f);
            }
            OnComplete.Invoke();
            break;
        default:
            break;
    }
}

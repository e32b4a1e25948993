#pragma once
// The gift-packing panel: the child picks a box, then a ribbon, then a card,
// confirming each with Next; after the card the cake and the box move to their
// final places and OnComplete is raised. Choice buttons pass their number,
// counted from 1.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class Packing_Controller : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Packing_Controller>& t);

    cb::GameObject* CakeObj = nullptr;
    cb::Vec3 CakePosition{};
    cb::Vec3 CakeScale{1, 1, 1};
    cb::GameObject* cakeBoxGrid = nullptr;
    cb::GameObject* ribbonGrid = nullptr;
    cb::GameObject* cardGrid = nullptr;
    cb::GameObject* NextButton = nullptr;
    std::vector<const cb::Sprite*> boxes_SelectionUpper;
    std::vector<const cb::Sprite*> boxes_SelectionTray;
    cb::SpriteRenderer* box = nullptr;
    cb::SpriteRenderer* boxtray = nullptr;
    cb::GameObject* BoxObj = nullptr;
    cb::Vec3 BoxFinalPosition{};
    cb::Vec3 BoxFinalScale{1, 1, 1};
    /// Where the cake stands once the box is closed; a scene that raises the
    /// box to fit short screens raises the cake with it.
    cb::Vec3 CakeFinalPosition{0, -2.7f, 0};
    cb::SpriteRenderer* Ribbon = nullptr;
    std::vector<const cb::Sprite*> Ribbon_Selection;
    std::vector<cb::Vec3> ribbonPosition;
    cb::SpriteRenderer* Cards = nullptr;
    std::vector<const cb::Sprite*> Cards_Selection;
    cb::AudioSource* ButtonSound = nullptr;
    cb::Event OnComplete;
    /// The step of the last choice: 0 box, 1 ribbon, 2 card; -1 before any.
    int currentStep = -1;

    void Start() override;
    void ShowGrid();
    void OnClickBoxSelection(int a);
    void OnClickRibbonSelection(int a);
    void OnClickCardsSelection(int a);
    void OnNextButtonClick();

private:
    bool pictureKept_ = false;  // one picture per packing, whichever box comes first
};

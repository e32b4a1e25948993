#pragma once
// The caramel cake is decorated in three choices, each on a bar that slides
// up: a cream spread, a top cream (dabs along both sides, or one big swirl)
// and an ingredient on top. Then the gift packing opens; when it is done the
// cake is celebrated (confetti, closing sound, an MREC ad) and Next or Retry
// come up. Next finishes the level and starts the next one; Retry plays the
// caramel cake again.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"

class CaramelDecor : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CaramelDecor>& t);

    static constexpr float kBarUp = 190;
    static constexpr float kButtonUp = 200;
    /// Where the selection screen's list opens after this cake.
    static constexpr float kSelectionPos = 1831.6f;

    cb::GameObject* Plate = nullptr;
    std::vector<cb::GameObject*> SpreadinsCreams;
    cb::RectTransform* CreamBar = nullptr;
    cb::RectTransform* TopCreamBar = nullptr;
    std::vector<cb::SpriteRenderer*> LeftSide;
    std::vector<cb::SpriteRenderer*> RightSide;
    cb::GameObject* cream3 = nullptr;
    const cb::Sprite* cream1 = nullptr;
    const cb::Sprite* cream2 = nullptr;
    cb::GameObject* TopCreamPanel = nullptr;
    cb::RectTransform* MiddleIngreBar = nullptr;
    cb::GameObject* MiddleIngrePanel = nullptr;
    cb::SpriteRenderer* MiddleIngre_Sp = nullptr;
    std::vector<const cb::Sprite*> IngreSp;
    cb::GameObject* ConfettiPar = nullptr;
    cb::GameObject* HomeBtn = nullptr;
    cb::RectTransform* RetryBtn = nullptr;
    cb::RectTransform* NextBtn = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* BtnClickSound = nullptr;
    cb::AudioSource* CreamSound = nullptr;
    cb::AudioSource* MiddleIngreSound = nullptr;
    cb::AudioSource* FinalSound = nullptr;
    cb::GameObject* PackingScene = nullptr;

    void Start() override;

    void CreamClick(int i);
    void CreamNext();
    void TopCream_Click(int cakeNum);
    void TopCreamNext();
    void MiddleIngre_Click(int i);
    void CompleteScene();
    void Next_Click();
    void Retry_Click();

private:
    cb::Routine Entry();
    cb::Routine TopCreamWork(int cakeNum);
    cb::Routine OnComplete();

    bool finishing_ = false;  // the finish runs once, whatever calls CompleteScene
    bool leaving_ = false;    // Next or Retry has been taken
};

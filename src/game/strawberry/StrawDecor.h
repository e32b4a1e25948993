#pragma once
// The strawberry cake is decorated on four bars that come up one after the
// other, each making way for the next: a cream on top, sprinkles, toppings
// and cream dabs round the foot.
// Then the gift packing opens; when it is done the cake is celebrated
// (confetti, closing sound, an MREC ad), Retry and Next come up and the
// review service is told of the moment (it asks only grown-ups). Next finishes the level, opens the blue doll and
// starts the next level; Retry plays the strawberry cake again.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "game/ProgressKeys.h"
#include "game/station/GameComponent.h"

class StrawDecor : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<StrawDecor>& t);

    static constexpr float kBarUp = 190;
    static constexpr float kBottomBarUp = 151;
    static constexpr float kButtonUp = 200;
    static constexpr const char* kLockKey = game::keys::kBlueDollLock;
    /// Where the selection screen's list opens after this cake.
    static constexpr float kSelectionPos = 423.83f;
    static constexpr const char* kFirstScene = "1.StrawberryCut";

    cb::GameObject* Plate = nullptr;
    std::vector<cb::GameObject*> SpreadinsCreams;
    cb::RectTransform* CreamBar = nullptr;
    cb::GameObject* SprinklesPanel = nullptr;
    cb::RectTransform* SprinkleBar = nullptr;
    std::vector<cb::GameObject*> SprinklesPar;
    std::vector<cb::SpriteRenderer*> CakeSprinkles;
    cb::GameObject* ToppingCanvas = nullptr;
    std::vector<cb::GameObject*> Toppings;
    cb::RectTransform* ToppingsBar = nullptr;
    cb::GameObject* BottomPanel = nullptr;
    std::vector<cb::GameObject*> BottomCreams;
    cb::RectTransform* BottomBar = nullptr;
    cb::GameObject* PackingScene = nullptr;
    cb::AudioSource* enterSound = nullptr;
    cb::AudioSource* BtnClickSound = nullptr;
    cb::AudioSource* IngreSound = nullptr;
    cb::AudioSource* FinalSound = nullptr;
    cb::AudioSource* CreamSound = nullptr;
    cb::GameObject* ConfettiPar = nullptr;
    cb::GameObject* HomeBtn = nullptr;
    cb::RectTransform* RetryBtn = nullptr;
    cb::RectTransform* NextBtn = nullptr;

    void Start() override;

    void CreamClick(int i);
    void CreamNext();
    void SprinklesClick(int i);
    void SprinklesNext();
    void ToppingsClick(int i);
    void ToppinsNext();
    void BottomCream_Click();
    void BottomDecorNext();
    void CompleteScene();
    void Next_Click();
    void Retry_Click();

private:
    cb::Routine Entry();
    cb::Routine CreamScl();
    cb::Routine OnComplete();

    bool finishing_ = false;  // the finish runs once, whatever calls CompleteScene
    bool leaving_ = false;    // Next or Retry has been taken
};

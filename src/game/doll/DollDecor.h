#pragma once
// Decorating the shaped doll cake, one stage after another from a row of
// buttons: the doll goes into the cake, the dress fades on, stars pop onto
// the skirt, pearls along the hem. Then the gift packing; when it is done the
// cake is celebrated (confetti, closing sound, an MREC ad) and Next or Retry
// come up. Each doll colour has its own scene with this station.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"

class DollDecor : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<DollDecor>& t);

    static constexpr float kStageButtonUp = 151;
    static constexpr float kEndButtonUp = 200;

    cb::GameObject* Plate = nullptr;
    cb::GameObject* Doll = nullptr;
    std::vector<cb::GameObject*> AllStars;
    std::vector<cb::GameObject*> AllBalls;
    cb::SpriteRenderer* DollDress = nullptr;
    cb::GameObject* BiggDow = nullptr;
    cb::RectTransform* DollBtn = nullptr;
    cb::RectTransform* DressBtn = nullptr;
    cb::RectTransform* DressStarsBtn = nullptr;
    cb::RectTransform* BottomBallBtn = nullptr;
    cb::GameObject* DollDressNext = nullptr;
    cb::GameObject* BottomBallNext = nullptr;
    cb::GameObject* ConfettiPar = nullptr;
    cb::GameObject* HomeBtn = nullptr;
    cb::RectTransform* RetryBtn = nullptr;
    cb::RectTransform* NextBtn = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* BtnClickSound = nullptr;
    cb::AudioSource* CreamSound = nullptr;
    cb::AudioSource* MiddleIngreSound = nullptr;
    cb::AudioSource* FinalSound = nullptr;
    std::string Scene_Unlock;
    float Cont_Pos = 0;
    cb::GameObject* PackingScene = nullptr;

    /// The full-size scale of the star being placed.
    cb::Vec2 Scl{};

    void Start() override;

    void DollBtn_Click();
    void DessBtn_Click();
    void DollDressNext_Click();
    void DressStar_Click();
    void BottomBall_Click();
    void BottomBallNext_Click();
    void dollNext_Click();
    void DollBtnsClick(const std::string& SceneName);
    void CompleteScene();
    void Next_Click();
    void Retry_Click();

private:
    cb::Routine Entry();
    cb::Routine StarWork();
    cb::Routine BallWork();
    cb::Routine OnComplete();

    std::vector<cb::Vec3> starSize_;  // each star's scale as the scene gives it
    cb::RoutineId starWork_ = 0, ballWork_ = 0;
    bool finishing_ = false;
    bool leaving_ = false;  // Next, Retry or a scene button has been taken
};

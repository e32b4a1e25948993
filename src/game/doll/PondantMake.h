#pragma once
// The first doll station: the board brings a slab of fondant in the doll's
// colour, and the child holds the rolling pin on it until it is rolled out;
// then pin and board leave and the colour's cutting stage takes over.
#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/KeyframeAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"
#include "engine/tween/TweenManager.h"

class PondantMake : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<PondantMake>& t);

    /// The slab is rolled out at this scale; x decides.
    static constexpr cb::Vec3 kRolled{1.55f, 1.12f, 0};
    /// Scale units per second while the pin is held.
    static constexpr float kRollSpeed = 0.25f;

    cb::GameObject* RollingPin = nullptr;
    cb::GameObject* Board = nullptr;
    cb::GameObject* Pondant = nullptr;
    cb::GameObject* RollingPinPos = nullptr;
    cb::GameObject* RollingIndi = nullptr;
    cb::GameObject* RollingMode = nullptr;
    cb::GameObject* CuttingMode = nullptr;
    cb::GameObject* YellowCuttingMode = nullptr;
    cb::GameObject* BlueCuttingMode = nullptr;
    cb::GameObject* Yellow2CuttingMode = nullptr;
    cb::KeyframeAnimator* RollingAnim = nullptr;
    cb::BoxCollider2D* RollingPinCol = nullptr;
    cb::AudioSource* RollingPinSound = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    const cb::Sprite* PinkPondant = nullptr;
    const cb::Sprite* YellowPondant = nullptr;
    const cb::Sprite* BluePondant = nullptr;
    const cb::Sprite* Yellow2Pondant = nullptr;
    cb::SpriteRenderer* PondantSp = nullptr;
    /// Raised once, when the slab is rolled out (the scene cheers).
    cb::Event OnComplete;

    void Awake() override;
    void Start() override;
    void RollpinClick();
    void RollpinUp();

private:
    cb::Routine Entry();
    cb::Routine PondantComp();
    bool rolled_ = false;
    int colour_ = 0;
};

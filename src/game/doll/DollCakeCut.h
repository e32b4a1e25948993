#pragma once
// Cutting the stacked doll cake: the second plate brings it in, the child
// taps the knife once, the knife saws through, the top flies off, the plate
// leaves and the dress-shaping scene opens (for every doll colour).
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/KeyframeAnimator.h"
#include "game/station/GameComponent.h"

class DollCakeCut : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<DollCakeCut>& t);

    cb::GameObject* Plate2 = nullptr;
    cb::GameObject* Knife = nullptr;
    cb::GameObject* UpperPart = nullptr;
    cb::GameObject* CutIndi = nullptr;
    cb::GameObject* KnifeIndi = nullptr;
    cb::BoxCollider2D* KnifeCol = nullptr;
    cb::KeyframeAnimator* KnifeAnim = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* CutSound = nullptr;
    /// Raised once, when the top is cut off (the scene cheers).
    cb::Event OnComplete;

    void Awake() override;
    void Start() override;
    void KnifeOnDown();

private:
    cb::Routine Entry();
    cb::Routine KnifeWork();
    bool pressed_ = false;
};

#pragma once
// The fondant cutting stage of one doll colour: a board with the rolled
// fondant comes in, the child taps the knife once, the knife cuts a piece out
// while a wave runs through the fondant, the rest slides away and the batter
// scene opens. The scene holds one per colour; only the one shown runs.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/KeyframeAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class PondantCutting : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<PondantCutting>& t);

    /// How far each bone of the wave rises, and falls back.
    static constexpr float kWave = 0.4f;

    cb::GameObject* Board = nullptr;
    cb::GameObject* Knife = nullptr;
    cb::GameObject* Pondant = nullptr;
    cb::GameObject* PondantPiece = nullptr;
    cb::GameObject* PondantIndi = nullptr;
    cb::GameObject* KnifeIndi = nullptr;
    cb::BoxCollider2D* KnifeCol = nullptr;
    cb::KeyframeAnimator* KnifeAnim = nullptr;
    cb::SpriteRenderer* KnifeSp = nullptr;
    std::vector<cb::GameObject*> AllBones;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* cutSound = nullptr;
    /// Raised once, when the piece is cut free (the scene cheers).
    cb::Event OnComplete;

    void Awake() override;
    void Start() override;
    void KnifeClick();

private:
    cb::Routine Entry();
    cb::Routine KnifeWork();
    bool pressed_ = false;
};

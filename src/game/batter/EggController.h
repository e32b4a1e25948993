#pragma once
// The egg: it hops onto the table; the first tap knocks it on the bowl's rim
// and cracks it, the second breaks it into the bowl.
#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class OnDown;

class EggController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<EggController>& t);

    cb::GameObject* Egg = nullptr;
    cb::SpriteRenderer* EggSp = nullptr;
    const cb::Sprite* CrackeSp = nullptr;
    cb::GameObject* StartPos = nullptr;
    cb::GameObject* CrackPos = nullptr;
    cb::GameObject* OpenPos = nullptr;
    cb::GameObject* EggIndi = nullptr;
    cb::GameObject* EggAnim = nullptr;
    cb::BoxCollider2D* EggCol = nullptr;
    OnDown* EggDown = nullptr;
    cb::AudioSource* EggClick = nullptr;
    cb::AudioSource* EggBreak = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::Event OnComplete;

    void Start() override;
    /// The first tap. Bound in the scene to a relay other than EggDown, which
    /// only hears the second tap.
    void EggWork();

private:
    cb::Routine Entry();
    cb::Routine EggWorking();
    void EggClick2();
    cb::Routine Egg_Break();
};

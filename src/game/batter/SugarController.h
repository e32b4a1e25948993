#pragma once
// A box of sugar poured into the container in front of it (the batter bowl,
// or the caramel pan): it hops in, takes one tap, tips, pours while the heap
// grows, rights itself and hops away. Knows nothing of the scene it is in.
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/station/GameComponent.h"

class SugarController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<SugarController>& t);

    cb::GameObject* SugarBox = nullptr;
    cb::BoxCollider2D* _SugarBox = nullptr;
    cb::GameObject* SugarPos = nullptr;
    cb::GameObject* ExiPos = nullptr;
    cb::GameObject* BowlSugar = nullptr;
    cb::ParticleSystem* SugarPar = nullptr;
    cb::GameObject* Indi = nullptr;
    cb::AudioSource* DropSound = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::Event OnComplete;

    void Start() override;
    void OnSugarDown();

private:
    cb::Routine Entry();
    cb::Routine SugarWorking();
};

#pragma once
// The caramel goes into the piping cone: the bowl hops in and takes one tap,
// tips and pours into the cone, and hops away; the filled cone takes one tap,
// gives a little pulse and hops off to the batter scene.
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/station/GameComponent.h"

class CaramelCone : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CaramelCone>& t);

    cb::GameObject* Bowl = nullptr;
    cb::GameObject* BowlCaramel = nullptr;
    cb::GameObject* Cone = nullptr;
    cb::GameObject* ConeCaramel = nullptr;
    cb::GameObject* BowlPos = nullptr;
    cb::GameObject* BowlIndi = nullptr;
    cb::GameObject* ConeIndi = nullptr;
    cb::BoxCollider2D* BowlCol = nullptr;
    cb::BoxCollider2D* ConeCol = nullptr;
    cb::GameObject* PourAnim = nullptr;
    cb::GameObject* ReadyCone = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* ConeClick_sound = nullptr;
    cb::AudioSource* PourSound = nullptr;

    void Awake() override;
    void Start() override;
    void bowlClick();
    void ConeClick();

private:
    cb::Routine Entry();
    cb::Routine BowlWork();
    cb::Routine ConeWork();
};

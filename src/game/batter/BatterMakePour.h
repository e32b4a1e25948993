#pragma once
// The last station of the batter scene: the making stations go, a tin slides
// in, a bowl of batter hops in beside it and pours on a tap, and the game
// leaves for SceneName (the oven) through the loading screen.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/station/GameComponent.h"

class BatterMakePour : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<BatterMakePour>& t);

    cb::GameObject* MakeProcess = nullptr;
    cb::GameObject* Mold = nullptr;
    cb::GameObject* Batter_InMold = nullptr;
    cb::GameObject* Bowl = nullptr;
    cb::BoxCollider2D* BowlCol = nullptr;
    cb::GameObject* Batter_InBowl = nullptr;
    cb::GameObject* BowlPos = nullptr;
    cb::GameObject* ExitPos = nullptr;
    cb::GameObject* PourPar = nullptr;
    cb::AudioSource* PourSound = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    std::string SceneName;
    /// The tin is full and the bowl rights itself.
    cb::Event OnComplete;

    void Start() override;
    void OnBowlClick();

private:
    cb::Routine Entry();
    cb::Routine OnWork();
};

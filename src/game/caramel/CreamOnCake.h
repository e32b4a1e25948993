#pragma once
// Cream on the baked cake: the plate slides in, a bowl of cream hops in, the
// knife scoops and settles, and becomes a drag tool (CreamKnifeDrag) for the
// child to spread the cream with. The paint-to-fill surface over the cake
// calls OnComplete when the cake is covered; the knife and plate then leave
// and the decoration scene opens.
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/station/GameComponent.h"
#include "game/helpers/CreamKnifeTool.h"

class CreamOnCake : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CreamOnCake>& t);

    cb::GameObject* CreamBowl = nullptr;
    cb::GameObject* Knife = nullptr;
    cb::GameObject* CreamKnife = nullptr;
    cb::GameObject* Plate = nullptr;
    std::string sceneName = "4.CreamDecor";
    cb::AudioSource* EnterSound = nullptr;

    void Awake() override;
    void Start() override;
    /// The cake is covered: the knife stops being a tool and the station leaves.
    void OnComplete();

private:
    cb::Routine Entry();
    cb::Routine OnNextScene();
    game::CreamKnifeTool tool_;
};

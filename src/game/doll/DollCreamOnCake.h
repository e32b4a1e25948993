#pragma once
// Creaming the doll's dome cake: the plate slides in, a bowl of cream hops
// in, the knife scoops and settles, then becomes a drag tool (CreamKnifeDrag)
// for the child to spread cream with. The paint-to-fill surface over the cake
// calls OnComplete once the cake is covered: the knife leaves, a second cake
// drops on top, the plate leaves and the cutting stage is shown.
#include "game/station/GameComponent.h"
#include "game/helpers/CreamKnifeTool.h"

class DollCreamOnCake : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<DollCreamOnCake>& t);

    cb::GameObject* CreamBowl = nullptr;
    cb::GameObject* Knife = nullptr;
    cb::GameObject* CreamKnife = nullptr;
    cb::GameObject* Plate = nullptr;
    cb::GameObject* CakeBake2 = nullptr;
    cb::GameObject* CreamingMode = nullptr;
    cb::GameObject* CuttingMode = nullptr;

    void Awake() override;
    void Start() override;
    /// The cake is covered: the knife stops being a tool and creaming ends.
    void OnComplete();

private:
    cb::Routine Entry();
    cb::Routine OnNextScene();
    game::CreamKnifeTool tool_;
};

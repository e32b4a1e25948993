#pragma once
// A piping cone spreads one cream over the cake when its object is first
// shown: the cone hops over the cake and is squeezed, the top cream grows,
// the cream runs down the side, the cone hops away and OnComp is raised.
// The caramel and strawberry decorations hold one per cream choice.
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/render/ParticleSystem.h"
#include "game/station/GameComponent.h"

class CreamSpread : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CreamSpread>& t);

    cb::GameObject* TopCream = nullptr;
    cb::GameObject* BottomCream = nullptr;
    cb::GameObject* Cone = nullptr;
    cb::GameObject* ConeBone1 = nullptr;
    cb::GameObject* ConeBone2 = nullptr;
    cb::Vec3 ConePos{};
    cb::ParticleSystem* ConePar = nullptr;
    cb::Event OnComp;
    cb::AudioSource* SpreadCream = nullptr;

    void Start() override;

private:
    cb::Routine Spread();
};

#pragma once
// Flour sifted into the bowl: the child holds the sieve, it shakes and flour
// falls while the heap in the bowl rises and the bar fills. Letting go pauses;
// the release (or press) that finds the heap full finishes the station. How
// much has been sifted lives in the heap's own y scale.
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class StainerController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<StainerController>& t);

    cb::GameObject* Stainer = nullptr;
    cb::GameObject* StainerFlour = nullptr;
    cb::GameObject* BowlFlour = nullptr;
    cb::GameObject* destPos = nullptr;
    cb::ParticleSystem* FlourPar = nullptr;
    cb::AudioSource* StainerSound = nullptr;
    cb::GameObject* bar = nullptr;
    cb::Image* fillBar = nullptr;
    cb::GameObject* Indi = nullptr;
    cb::Event OnComplete;
    bool flouring = false;

    /// The heap's y scale at which the station counts as done.
    static constexpr float kFull = 0.6f;

    void Start() override;
    void Update() override;
    void OnStainerDown();
    void OnStainerUp();

private:
    cb::Routine Entry();
    bool heapFull() const;
    /// The sieve still takes presses: its collider goes at the finish, and a
    /// release arriving after that must not finish the station twice.
    bool working() const;
    void onFalse();
};

#pragma once
// Particles drawn as tinted sprites: a continuous rate and/or a burst, each
// particle with a lifetime, a start speed in a cone, gravity, and size and
// colour from start to end. Play() starts emitting, Stop() stops emitting and
// lets live particles finish. Emission and every random pick draw on the
// World's seeded Random, so a seed replays the same particles. Deactivating the
// object clears its particles; a playOnAwake system starts each time it is
// enabled.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/render/Sorting.h"
#include "engine/scene/Component.h"

namespace cb {

class ParticleSystem : public Component, public SortingSource {
public:
    static void describe(TypeBuilder<ParticleSystem>& t);

    const Sprite* sprite = nullptr;
    bool playOnAwake = false;
    bool loop = true;
    float duration = 1;        // seconds of emission per cycle
    float rate = 20;           // particles per second
    int burst = 0;             // particles at each Play()
    float lifetime = 1;
    float lifetimeRandom = 0;  // +- seconds
    float speed = 2;
    float speedRandom = 0.5f;
    float direction = 270;     // degrees, 0 = +x, 90 = up
    float spread = 20;         // degrees either side
    Vec2 gravity{0, 0};
    Vec2 emitBox{0, 0};        // spawn area around the object
    float startSize = 0.2f, endSize = 0.2f;  // world units
    Color startColor = Color::white(), endColor = Color::white();
    int order = 0;             // scene field "sortingOrder"
    int maxParticles = 500;
    bool worldSpace = true;    // particles stay where they were born when the emitter moves
    float rotationRandom = 0;  // start rotation, +- degrees
    float spinRandom = 0;      // +- degrees per second

    void OnEnable() override;
    void OnDisable() override;
    void AnimationUpdate(float dt) override;
    int sortingOrder() const override { return order; }

    void Play();
    void Stop();
    void Clear();
    /// Emitting, or particles still alive after Stop().
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 pos, vel;
        float age, life, rot, spin;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float clock_ = 0, carry_ = 0;
};

}  // namespace cb

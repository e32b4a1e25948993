/*
 * Spawns, moves and retires particles held in one vector, which callers read through particles().
 * Play resets the cycle clock and the fractional carry, then fires the burst; AnimationUpdate
 * moves what is alive, drops what has expired, and only then emits by rate, with a further burst
 * when a loop wraps. Stop just ends emission, so live particles keep moving in later updates. New
 * particles come from emit, which applies the cap and the reduced-motion limits.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

void ParticleSystem::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Play() {
    // A repeated call while emitting changes nothing, so it gives no second burst.
    if (playing_) return;
    playing_ = true;
    clock_ = 0;
    carry_ = 0;
    // A negative count cast to size_t would ask for a huge reservation, hence the clamp.
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

namespace {
// Under reduced motion an effect keeps a third of its particles, within a
// band no wider than this, so a screen-wide shower becomes a small one.
constexpr float kCalmShare = 1.0f / 3.0f;
constexpr float kCalmMaxWidth = 2.5f;
}  // namespace

// Tries n spawns and stops at the cap; spawns beyond it are dropped, not saved for a later frame.
void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    Random& rnd = world().random();
    const bool calm = world().reducedMotion();
    const Vec2 box = calm ? Vec2{std::min(emitBox.x, kCalmMaxWidth), emitBox.y} : emitBox;
    // With maxParticles 500 the calm cap is 166; the floor of 1 lets a tiny system still show
    // something.
    const int cap = calm ? std::max(1, static_cast<int>(static_cast<float>(maxParticles) * kCalmShare)) : maxParticles;
    const Affine toWorld = transform().localToWorld();
    // World-space velocities must include the emitter's turn at birth: direction 270 on an object
    // turned by 90 gives 360, along +x.
    const float baseAngle = direction + (worldSpace ? transform().eulerAngles().z : 0.0f);
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < cap; ++i) {
        // A rejected try still uses up one of the n, so 30 tries leave about 10 particles.
        if (calm && rnd.range(0.0f, 1.0f) >= kCalmShare) continue;
        Particle p{};
        const Vec2 off{rnd.range(-0.5f, 0.5f) * box.x, rnd.range(-0.5f, 0.5f) * box.y};
        p.pos = worldSpace ? toWorld.apply({off.x, off.y, 0}).xy() : off;
        const float a = (baseAngle + rnd.range(-spread, spread)) * kDegToRad;
        // Without the clamp a speedRandom above speed could give a negative speed and send the
        // particle backwards.
        const float v = std::max(0.0f, speed + rnd.range(-speedRandom, speedRandom));
        p.vel = {std::cos(a) * v, std::sin(a) * v};
        // The floor keeps life above zero even when lifetimeRandom exceeds lifetime.
        p.life = std::max(0.05f, lifetime + rnd.range(-lifetimeRandom, lifetimeRandom));
        p.rot = rnd.range(-rotationRandom, rotationRandom);
        p.spin = rnd.range(-spinRandom, spinRandom);
        p.age = 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::AnimationUpdate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }
    // Removing the dead before emitting frees their room under the cap for this frame's spawns.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    clock_ += dt;
    // Whole particles are emitted and the fraction waits: at rate 20 and dt 0.016 each frame adds
    // 0.32, so the fourth reaches 1.28, emits one and keeps 0.28.
    carry_ += rate * dt;
    const int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    emit(n);
    if (clock_ >= duration) {
        // The duration test keeps fmod from dividing by zero. The overshoot carries into the next
        // cycle: clock 1.02 with duration 1 becomes 0.02.
        if (loop && duration > 0) {
            clock_ = std::fmod(clock_, duration);
            emit(burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("sprite", &ParticleSystem::sprite)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .field("speed", &ParticleSystem::speed)
        .field("speedRandom", &ParticleSystem::speedRandom)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("emitBox", &ParticleSystem::emitBox)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("sortingOrder", &ParticleSystem::order)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("rotationRandom", &ParticleSystem::rotationRandom)
        .field("spinRandom", &ParticleSystem::spinRandom)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

}  // namespace cb

#pragma once
// 2D physics over Box2D: a body for each enabled Rigidbody2D, shapes for the
// colliders on it and its children, and a static body for every collider with
// no Rigidbody2D above it (trays, jar walls, triggers).
//
// One fixed step (World calls step(0.02) at 50 Hz, after FixedUpdate):
//   1 make missing bodies; bodies whose transform was moved (by code, a tween
//     or a moved parent) are put where the transform says
//   2 rebuild shapes whose collider changed (size, world scale, trigger flag,
//     the body it belongs to)
//   3 Box2D step (gravity (0, -9.81))
//   4 dynamic and kinematic bodies write position and z rotation back
//   5 contact-start and trigger enter/exit messages, collected during the step,
//     go to every enabled component on both objects (and on the body's object
//     when the collider sits on a child); a message whose object is gone is
//     dropped
// Triggers also notify between two non-dynamic colliders (Box2D itself only
// pairs a dynamic body with something), by an overlap test after the step.
#include <memory>

#include "engine/core/Math.h"

namespace cb {

class World;
class Rigidbody2D;
class Collider2D;

class Physics2D {
public:
    explicit Physics2D(World& w);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// One fixed step of `dt` seconds (dt <= 0 does nothing).
    void step(float dt);
    /// Drops every body, contact and queued message. Components still enabled
    /// get fresh bodies (at rest) at the next step.
    void clear();

    /// World units per second squared.
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    /// Box2D bodies alive now (rigid bodies plus one per lone collider).
    int bodyCount() const;

    // Used by the components' OnEnable/OnDisable; safe to call twice.
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cb

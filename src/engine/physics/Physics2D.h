#pragma once
// 2D physics over Box2D: bodies for Rigidbody2D components, shapes for their
// colliders; contact-start and trigger messages are collected during the step
// and delivered after it, at the fixed step.
#include <memory>

namespace cb {

class World;

class Physics2D {
public:
    explicit Physics2D(World& w);
    ~Physics2D();
    /// One fixed step: sync kinematic/static bodies from transforms, step, write
    /// dynamic bodies back, then send the collected messages.
    void step(float dt);
    /// Drops every body (scene teardown).
    void clear();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cb

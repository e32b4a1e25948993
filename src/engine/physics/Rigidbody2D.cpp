/*
 * Carries a rigid body's settings, velocity and pushes across to Box2D, and stores them on the
 * component while no body exists. Enabling registers the component with the world's physics, and
 * rec_ leads to its Box2D body once that is made. From then on getters read the body directly,
 * while setters and force calls first run applyBodySettings, so edits to the plain fields count at
 * once. Before then, velocities and linear impulses change the stored start values, while forces,
 * torques and angular impulses add up in pending sums.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType b2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Gives a dynamic body the stated mass while keeping the centre and mass spread its shapes
// produce. ResetMassData goes first so the scaling starts from the shapes, not from an earlier
// override.
void applyMass(PhysicsBody& b, float m) {
    b.massDirty = false;
    b2Body* body = b.body;
    if (body->GetType() != b2_dynamicBody) return;  // Box2D gives the others no mass
    b.appliedMass = m;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
        // Must come before md.mass is overwritten, as the ratio needs the shapes' own mass: mass 2
        // with inertia 0.5 and a stated 6 give inertia 1.5.
        md.I *= m / md.mass;  // same shape, scaled to the stated mass
        md.mass = m;
    } else {
        // No colliders yet: a unit square's inertia, so torques still turn it.
        md.mass = m;
        md.center.SetZero();
        // A w by h box has inertia m(w² + h²)/12, which is m/6 for sides of 1.
        md.I = m / 6.0f;
    }
    body->SetMassData(&md);
}

}  // namespace

// Copies the component's fields to the body, calling a Box2D setter only where a value differs.
// Mass comes last because type and rotation changes make Box2D recompute its own, which would
// otherwise replace the stated one.
void applyBodySettings(PhysicsBody& b) {
    b2Body* body = b.body;
    if (!body) return;
    const Rigidbody2D& rb = *b.rb;
    const b2BodyType type = b2Type(rb.bodyType);
    if (body->GetType() != type) {
        body->SetType(type);  // resets Box2D's own mass
        b.massDirty = true;
    }
    if (body->IsFixedRotation() != rb.freezeRotation) {
        body->SetFixedRotation(rb.freezeRotation);
        b.massDirty = true;
    }
    if (body->GetGravityScale() != rb.gravityScale) body->SetGravityScale(rb.gravityScale);
    const float lin = std::max(0.0f, rb.linearDrag), ang = std::max(0.0f, rb.angularDrag);
    if (body->GetLinearDamping() != lin) body->SetLinearDamping(lin);
    if (body->GetAngularDamping() != ang) body->SetAngularDamping(ang);
    if (body->IsEnabled() != rb.simulated) body->SetEnabled(rb.simulated);
    // Compares with the clamped mass: a raw field out of range, or NaN, would differ at every
    // call.
    if (b.appliedMass != rb.effectiveMass() && type == b2_dynamicBody) b.massDirty = true;
    if (b.massDirty) applyMass(b, rb.effectiveMass());
}

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody2D::OnEnable() { world().physics().addBody(*this); }
void Rigidbody2D::OnDisable() {
    if (physics_) physics_->removeBody(*this);
}
void Rigidbody2D::OnDestroy() {
    if (physics_) physics_->removeBody(*this);
}

float Rigidbody2D::effectiveMass() const {
    if (!(mass > 0.0001f)) return 0.0001f;  // also catches NaN
    return std::min(mass, 1e6f);
}

bool Rigidbody2D::hasBody() const { return rec_ && rec_->body; }

Vec2 Rigidbody2D::position() const {
    if (hasBody()) return fromB2(rec_->body->GetPosition());
    return transform().position().xy();
}

Vec2 Rigidbody2D::velocity() const { return hasBody() ? fromB2(rec_->body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!finite(v)) return;
    if (hasBody()) {
        // Box2D ignores a velocity set on a static body, so a fresh switch away from Static has to
        // reach it first.
        applyBodySettings(*rec_);
        rec_->body->SetLinearVelocity(toB2(v));
    } else {
        velocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    return (hasBody() ? rec_->body->GetAngularVelocity() : angularVelocityRad_) * kRadToDeg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    const float w = degreesPerSecond * kDegToRad;
    if (hasBody()) {
        applyBodySettings(*rec_);
        rec_->body->SetAngularVelocity(w);
    } else {
        angularVelocityRad_ = w;
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic || !finite(force)) return;
    if (hasBody()) {
        applyBodySettings(*rec_);  // a type switch just before the push must count
        if (mode == ForceMode2D::Impulse) rec_->body->ApplyLinearImpulseToCenter(toB2(force), true);
        else rec_->body->ApplyForceToCenter(toB2(force), true);
    } else if (mode == ForceMode2D::Impulse) {
        // An impulse of 10 on mass 2 adds 5 units/s. The mass is read now, so a later change to it
        // leaves this velocity alone.
        velocity_ += force / effectiveMass();
    } else {
        pendingForce_ += force;
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic || !finite(force) || !finite(worldPoint)) return;
    if (hasBody()) {
        applyBodySettings(*rec_);
        if (mode == ForceMode2D::Impulse) rec_->body->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
        else rec_->body->ApplyForce(toB2(force), toB2(worldPoint), true);
        return;
    }
    // Without a body the centre of mass is not known yet; the transform's origin stands in.
    const Vec2 r = worldPoint - transform().position().xy();
    // Lever arm (2, 0) with force (0, 3) gives torque 6, counter-clockwise.
    const float torque = r.x * force.y - r.y * force.x;
    AddForce(force, mode);
    AddTorque(torque, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic || freezeRotation || !std::isfinite(torque)) return;
    if (hasBody()) {
        applyBodySettings(*rec_);
        if (mode == ForceMode2D::Impulse) rec_->body->ApplyAngularImpulse(torque, true);
        else rec_->body->ApplyTorque(torque, true);
    } else if (mode == ForceMode2D::Impulse) {
        pendingAngularImpulse_ += torque;  // needs the inertia, known once the shapes are on
    } else {
        pendingTorque_ += torque;
    }
}

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
    t.addEnum("RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    t.enumField("bodyType", &Rigidbody2D::bodyType, "RigidbodyType2D")
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("simulated", &Rigidbody2D::simulated);
}

}  // namespace cb

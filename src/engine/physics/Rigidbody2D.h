#pragma once
// A body in the 2D physics world for its object and the colliders on it and
// on its children (down to the next Rigidbody2D).
//
//   auto* rb = piece->AddComponent<Rigidbody2D>();
//   rb->bodyType = RigidbodyType2D::Kinematic;   // holds still, follows its transform
//   ...
//   rb->bodyType = RigidbodyType2D::Dynamic;     // falls from where it stands
//   rb->AddForce({7, 0.7f}, ForceMode2D::Impulse);
//   rb->setAngularVelocity(250);                 // degrees per second
//
// The body is made at the first fixed step after the component is enabled on
// an active object and goes when it is disabled or destroyed. The settings
// below are plain fields, read at every fixed step (and at once by the force
// calls), so scene files and code may set them at any time. Positions are
// world units, velocities units/s, masses kg, angles degrees.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace cb {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Physics2D;
struct PhysicsBody;

class Rigidbody2D : public Component {
public:
    static void describe(TypeBuilder<Rigidbody2D>& t);

    ~Rigidbody2D() override;

    /// Dynamic bodies move under forces and write their place back to the
    /// transform; kinematic and static ones follow their transform.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// kg, the whole body whatever its colliders' sizes; clamped to 0.0001..1e6.
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    /// False: the body neither moves nor touches anything, and keeps its velocity.
    bool simulated = true;

    /// Same as assigning bodyType (kept for code that reads better with a call).
    void setBodyType(RigidbodyType2D t) { bodyType = t; }

    /// Linear velocity, units/s. Set before the body exists, it is the start velocity.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Force (N, applied over the next fixed step) or impulse (N·s, changes the
    /// velocity at once) at the centre of mass. Ignored unless the body is dynamic.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// As AddForce, applied at a world point, so it also turns the body.
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque (N·m) or angular impulse (N·m·s); counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// True once the physics world holds this body (after a fixed step).
    bool hasBody() const;
    /// The body's world position (the transform's until the body exists).
    Vec2 position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The mass Box2D is given: `mass` clamped to 0.0001..1e6 (NaN reads as the minimum).
    float effectiveMass() const;

private:
    friend class Physics2D;
    friend void applyBodySettings(PhysicsBody& b);

    Physics2D* physics_ = nullptr;  // set while registered
    PhysicsBody* rec_ = nullptr;
    // Kept while there is no body, handed over when it is made.
    Vec2 velocity_{};
    float angularVelocityRad_ = 0;
    Vec2 pendingForce_{};
    float pendingTorque_ = 0;
    float pendingAngularImpulse_ = 0;
};

}  // namespace cb

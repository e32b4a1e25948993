#pragma once
// 2D colliders. Each is a pointer target (presses are routed by overlap with
// the collider's shape in world space) and, while enabled on an active object,
// a shape in the physics world: part of the nearest Rigidbody2D on its object
// or above it, or a static body of its own when there is none. Shapes follow
// the transform's world scale.
#include <vector>

#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"

namespace cb {

class Physics2D;
struct PhysicsShape;

class Collider2D : public Component, public PointerTarget {
public:
    static void describe(TypeBuilder<Collider2D>& t);

    ~Collider2D() override;

    Vec2 offset{};
    /// A trigger reports OnTriggerEnter2D/Exit2D and pushes nothing.
    bool isTrigger = false;

    /// Point in world space inside the shape?
    bool overlapPoint(Vec2 world) const;

    bool hitTest(Vec2 screen, World& world) const override;
    PickOrder pickOrder() const override;
    bool pressable() const override { return enabled(); }
    float screenSpan(World& world) const override;

    /// The shape's outline in the object's local space, offset included (for
    /// physics and drawing).
    virtual std::vector<Vec2> localOutline() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual bool containsLocal(Vec2 local) const = 0;

private:
    friend class Physics2D;
    Physics2D* physics_ = nullptr;  // set while registered
    PhysicsShape* rec_ = nullptr;
};

}  // namespace cb

#pragma once
// 2D colliders. Each is a pointer target (presses are routed by overlap with
// the collider's shape in world space) and, when the object also has a
// Rigidbody2D or is a trigger, a shape in the physics world.
#include <vector>

#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"

namespace cb {

class Collider2D : public Component, public PointerTarget {
public:
    Vec2 offset{};
    bool isTrigger = false;

    /// Point in world space inside the shape?
    bool overlapPoint(Vec2 world) const;

    bool hitTest(Vec2 screen, World& world) const override;
    PickOrder pickOrder() const override;
    bool pressable() const override { return enabled(); }

    /// The shape's outline in the object's local space (for physics and drawing).
    virtual std::vector<Vec2> localOutline() const = 0;

protected:
    virtual bool containsLocal(Vec2 local) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    std::vector<Vec2> localOutline() const override;

protected:
    bool containsLocal(Vec2 p) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    std::vector<Vec2> localOutline() const override;

protected:
    bool containsLocal(Vec2 p) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // one closed path, local space
    std::vector<Vec2> localOutline() const override { return points; }

protected:
    bool containsLocal(Vec2 p) const override;
};

}  // namespace cb

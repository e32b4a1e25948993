#pragma once
// Records that tie components to Box2D objects; shared by the physics sources
// only. Box2D stays out of every public header.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Rigidbody2D.h"

namespace cb {

struct PhysicsShape;

struct PhysicsBody {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;               // null until the first step after registering
    std::vector<PhysicsShape*> shapes;    // colliders whose fixtures sit on this body
    Vec2 syncedPos{};                     // transform's world pose as last read or written:
    float syncedAngle = 0;                //   a difference means someone moved it
    float appliedMass = -1;
    bool massDirty = true;
    bool warned = false;
};

/// Brings the body in line with its component's fields (type, drag, gravity,
/// rotation lock, simulated, mass). Cheap when nothing changed.
void applyBodySettings(PhysicsBody& b);

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace cb

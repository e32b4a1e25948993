/*
 * A circle around the offset in local space; physics reads its radius directly instead of using
 * the outline.
 */
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace cb {

class CircleCollider2D : public Collider2D {
public:
    static void describe(TypeBuilder<CircleCollider2D>& t);

    float radius = 0.5f;
    std::vector<Vec2> localOutline() const override;

protected:
    bool containsLocal(Vec2 p) const override;
};

}  // namespace cb

/*
 * A box in the object's local space, which turns and scales with the transform; size holds full
 * side lengths.
 */
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace cb {

class BoxCollider2D : public Collider2D {
public:
    static void describe(TypeBuilder<BoxCollider2D>& t);

    Vec2 size{1, 1};
    std::vector<Vec2> localOutline() const override;

protected:
    bool containsLocal(Vec2 p) const override;
};

}  // namespace cb

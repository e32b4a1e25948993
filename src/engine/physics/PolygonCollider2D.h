#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace cb {

class PolygonCollider2D : public Collider2D {
public:
    static void describe(TypeBuilder<PolygonCollider2D>& t);

    std::vector<Vec2> points;  // one closed path, local space, before the offset
    std::vector<Vec2> localOutline() const override;

protected:
    bool containsLocal(Vec2 p) const override;
};

}  // namespace cb

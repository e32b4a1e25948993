/*
 * Circle shape for pointer tests, with a 16-point outline for callers that need vertices.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/scene/Registry.h"

namespace cb {

// Compares squares, which avoids a root; the offset is already subtracted from p.
bool CircleCollider2D::containsLocal(Vec2 p) const { return p.x * p.x + p.y * p.y <= radius * radius; }

std::vector<Vec2> CircleCollider2D::localOutline() const {
    std::vector<Vec2> out;
    for (int i = 0; i < 16; ++i) {
        // Steps of 22.5 degrees, counter-clockwise from the right.
        const float a = static_cast<float>(i) * 2 * kPi / 16;
        out.push_back(offset + Vec2{std::cos(a) * radius, std::sin(a) * radius});
    }
    return out;
}

void CircleCollider2D::describe(TypeBuilder<CircleCollider2D>& t) {
    t.field("radius", &CircleCollider2D::radius);
}

}  // namespace cb

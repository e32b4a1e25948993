/*
 * Keeps one closed path of points, supplies its outline shifted by the offset, and tests whether a
 * local point lies inside it.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/scene/Registry.h"

namespace cb {

std::vector<Vec2> PolygonCollider2D::localOutline() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(p + offset);
    return out;
}

bool PolygonCollider2D::containsLocal(Vec2 p) const {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i], b = points[j];
        // The first test passes only when a.y and b.y differ, so the division never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void PolygonCollider2D::describe(TypeBuilder<PolygonCollider2D>& t) {
    t.field("points", &PolygonCollider2D::points);
}

}  // namespace cb

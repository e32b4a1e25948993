/*
 * Box shape centred on the collider's offset, used for pointer tests and as a physics outline.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Registry.h"

namespace cb {

bool BoxCollider2D::containsLocal(Vec2 p) const {
    // The caller has already subtracted the offset; size 1 accepts -0.5 to 0.5, edges included.
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

std::vector<Vec2> BoxCollider2D::localOutline() const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    return {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy}, offset + Vec2{-hx, hy}};
}

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size);
}

}  // namespace cb

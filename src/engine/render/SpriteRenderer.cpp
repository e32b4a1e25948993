/*
 * Measures a sprite in the world: worldBounds carries its rectangle out to world space and boxes
 * it, while covers brings a world point back into local space and tests it there. Both build the
 * rectangle from the sprite's world size and pivot, so the pivot lies at the local origin.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/scene/Registry.h"

namespace cb {

void SpriteRenderer::worldBounds(Vec2& min, Vec2& max) const {
    const Vec3 p = transform().position();
    // Without a sprite the bounds shrink to the object's position.
    min = max = {p.x, p.y};
    if (!sprite) return;
    const Vec2 size = sprite->worldSize();
    const Vec2 lo = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    const Affine m = transform().localToWorld();
    min = {1e30f, 1e30f};
    max = {-1e30f, -1e30f};
    // Bits of i choose the corner, 1 for right and 2 for top; rotation can make any of them an
    // extreme.
    for (int i = 0; i < 4; ++i) {
        const Vec3 c = m.apply({lo.x + ((i & 1) ? size.x : 0), lo.y + ((i & 2) ? size.y : 0), 0});
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
}

bool SpriteRenderer::covers(Vec2 world) const {
    if (!sprite) return false;
    const Vec3 local = transform().inverseTransformPoint({world.x, world.y, transform().position().z});
    const Vec2 size = sprite->worldSize();
    const Vec2 lo = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    // Flipped pictures are mirrored about the pivot, as drawn.
    const float x = flipX ? -local.x : local.x, y = flipY ? -local.y : local.y;
    // Points on the border count as covered.
    return x >= lo.x && x <= lo.x + size.x && y >= lo.y && y <= lo.y + size.y;
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::order)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace cb

#pragma once
// Draws a sprite at its object's world transform (full affine: an x tilt
// foreshortens), tinted by `color`. Draw order: sortingOrder, then z (far
// first), then hierarchy order.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/render/Sorting.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class SpriteRenderer : public Component, public ColorTweenTarget, public SortingSource {
public:
    static void describe(TypeBuilder<SpriteRenderer>& t);

    const Sprite* sprite = nullptr;
    Color color = Color::white();
    int order = 0;  // scene field "sortingOrder"
    bool flipX = false, flipY = false;

    int sortingOrder() const override { return order; }
    void setSortingOrder(int o) { order = o; }
    /// The current sprite's name ("17"), empty when none.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    void setAlpha(float a) { color.a = a; }

    Color tweenColor() const override { return color; }
    void setTweenColor(Color c) override { color = c; }

    /// World-space bounds of the drawn sprite (axis-aligned), for layout and tests.
    void worldBounds(Vec2& min, Vec2& max) const;
    /// Whether a world point falls on the drawn rectangle (turned, scaled and
    /// flipped as drawn), for things a finger picks by their picture.
    bool covers(Vec2 world) const;
};

}  // namespace cb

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

/// A sprite drawn as a grid mesh deformed by bones: each bone is an object
/// (usually a child) whose movement from its pose at Awake bends the part of
/// the picture near it. The doll's dress, the cake and the cone bend this way.
class SkinnedSprite : public SpriteRenderer {
public:
    static void describe(TypeBuilder<SkinnedSprite>& t);

    std::vector<GameObject*> bones;
    int columns = 6, rows = 10;  // mesh resolution

    /// Takes each bone's pose now as its rest pose.
    void Awake() override;
    /// Mesh vertices in world space, row by row from the bottom (rows+1)*(columns+1),
    /// with texture coordinates (0,0 top-left of the picture).
    void deformedVertices(std::vector<Vec2>& out, std::vector<Vec2>& uv) const;

private:
    struct Bind {
        Ref<GameObject> bone;
        Vec3 localPos;      // bone position in this object's space at Awake
        Affine inverseBind; // bone's bind matrix inverted (object space)
    };
    // Bind poses are taken at Awake and again when the bone list changes.
    void bind() const;
    void localGrid(std::vector<Vec3>& pos, std::vector<Vec2>& uv) const;
    mutable std::vector<Bind> binds_;
    mutable std::vector<float> weights_;  // per vertex, per bind
    mutable const Sprite* weightsFor_ = nullptr;
    mutable int weightsCols_ = 0, weightsRows_ = 0;
};

}  // namespace cb

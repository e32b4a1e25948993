#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace cb {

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

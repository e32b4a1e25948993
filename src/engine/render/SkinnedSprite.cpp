/*
 * Bends a sprite by laying a grid over it and blending bone movements at each grid vertex. bind
 * records the rest pose of each bone in the object's space; deformedVertices builds the undeformed
 * grid, refreshes the cached weights if their inputs changed, and blends in object space before
 * going to world space. The caches are mutable because the drawing query is const, and bind must
 * invalidate the weights whenever it replaces the rest poses.
 */
#include "engine/render/SkinnedSprite.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace cb {

namespace {
// A bone's matrix in the sprite object's space. Through the chain of local
// matrices when the bone sits below the object, so a sprite that pops in from
// scale 0 still binds its bones correctly.
Affine boneInObject(const GameObject& bone, const GameObject& obj) {
    Affine rel;
    for (const GameObject* o = &bone; o; o = o->parent()) {
        if (o == &obj) return rel;
        rel = o->transform().localMatrix() * rel;
    }
    // Reached when the bone is not below the object, so the two are related through world space.
    return obj.transform().worldToLocal() * bone.transform().localToWorld();
}
}  // namespace

void SkinnedSprite::Awake() { bind(); }

void SkinnedSprite::bind() const {
    binds_.clear();
    for (GameObject* b : bones) {
        Bind bd;
        bd.bone = Ref<GameObject>(b);
        // A null bone still gets an entry, which keeps binds_ the same size as bones and the
        // weight indices aligned.
        if (b) {
            const Affine pose = boneInObject(*b, gameObject());
            bd.localPos = pose.t;
            bd.inverseBind = pose.inverse();
        }
        binds_.push_back(bd);
    }
    // Forces new weights, since they were computed from the old rest positions.
    weightsFor_ = nullptr;
}

void SkinnedSprite::localGrid(std::vector<Vec3>& pos, std::vector<Vec2>& uv) const {
    pos.clear();
    uv.clear();
    if (!sprite) return;
    // At least one cell each way avoids dividing by zero below; 6 columns and 10 rows give 7 * 11
    // = 77 vertices.
    const int cols = std::max(1, columns), rws = std::max(1, rows);
    const Vec2 size = sprite->worldSize();
    const Vec2 lo = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    for (int r = 0; r <= rws; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rws;
            float x = lo.x + u * size.x, y = lo.y + v * size.y;
            // Only the position is mirrored and the texture coordinate stays, which is what flips
            // the picture about its pivot.
            if (flipX) x = -x;
            if (flipY) y = -y;
            pos.push_back({x, y, 0});
            // Rows climb from the bottom while texture v runs down from the top.
            uv.push_back({u, 1 - v});
        }
}

void SkinnedSprite::deformedVertices(std::vector<Vec2>& out, std::vector<Vec2>& uv) const {
    out.clear();
    std::vector<Vec3> local;
    localGrid(local, uv);
    if (local.empty()) return;
    const Affine toWorld = transform().localToWorld();
    if (bones.size() != binds_.size()) bind();
    const size_t nb = binds_.size();
    if (nb == 0) {
        for (const Vec3& p : local) out.push_back(toWorld.apply(p).xy());
        return;
    }
    // Weights fall off with the square of the distance to each bone's rest
    // position; they depend only on the rest pose, so they are kept.
    if (weightsFor_ != sprite || weightsCols_ != columns || weightsRows_ != rows || weights_.size() != local.size() * nb) {
        weightsFor_ = sprite;
        weightsCols_ = columns;
        weightsRows_ = rows;
        weights_.assign(local.size() * nb, 0);
        const Vec2 size = sprite->worldSize();
        // Softening keeps a weight finite when a vertex lies on a bone. A 2 by 1 sprite gets about
        // 0.1, so a bone on the vertex outweighs one a unit away by roughly 0.99 to 0.01.
        const float soft = 0.05f * std::max(size.x, size.y) + 1e-4f;
        for (size_t i = 0; i < local.size(); ++i) {
            float sum = 0;
            for (size_t k = 0; k < nb; ++k) {
                const Vec3 d = local[i] - binds_[k].localPos;
                const float w = 1.0f / (d.x * d.x + d.y * d.y + soft * soft);
                weights_[i * nb + k] = w;
                sum += w;
            }
            // Weights of a vertex sum to 1, so bones that all move alike carry it along rigidly.
            for (size_t k = 0; k < nb; ++k) weights_[i * nb + k] /= sum;
        }
    }
    std::vector<Affine> skin(nb);
    for (size_t k = 0; k < nb; ++k) {
        GameObject* b = binds_[k].bone.get();
        // A bone that is gone counts as unmoved. Leaving out its share instead would pull the
        // vertices towards the object's origin.
        skin[k] = b ? boneInObject(*b, gameObject()) * binds_[k].inverseBind : Affine{};
    }
    for (size_t i = 0; i < local.size(); ++i) {
        Vec3 p{};
        for (size_t k = 0; k < nb; ++k) p += skin[k].apply(local[i]) * weights_[i * nb + k];
        out.push_back(toWorld.apply(p).xy());
    }
}

void SkinnedSprite::describe(TypeBuilder<SkinnedSprite>& t) {
    t.field("bones", &SkinnedSprite::bones)
        .field("columns", &SkinnedSprite::columns)
        .field("rows", &SkinnedSprite::rows);
}

}  // namespace cb

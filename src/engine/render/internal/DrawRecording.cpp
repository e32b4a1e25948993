/*
 * Stores draw calls as items that point into shared vertex and index arrays, and plays them back
 * in the same order, moved and scaled. Indices stay relative to their item's first vertex, so
 * replay passes them on unchanged. Skinned meshes arrive through the base class's meshTriangles
 * and are kept as plain triangles.
 */
#include "engine/render/internal/DrawRecording.h"

#include <algorithm>

namespace cb {

// originals_ and copies_ grow together, so one index serves both. The copy is made when a sprite
// is first seen; later changes to the original do not reach it.
int DrawRecording::spriteIndex(const Sprite* s) {
    if (!s) return -1;
    for (size_t k = 0; k < originals_.size(); ++k)
        if (originals_[k] == s) return static_cast<int>(k);
    originals_.push_back(s);
    copies_.push_back(*s);
    copies_.back().backend.reset();  // the game's renderer's slot, not the copy's
    return static_cast<int>(originals_.size() - 1);
}

void DrawRecording::add(Item::Kind kind, const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni,
                        const PaintMask* mask) {
    // The offsets are read before the arrays grow, so they mark where this item's data will start.
    Item it{kind, spriteIndex(sprite), static_cast<int>(verts_.size()), nv, static_cast<int>(idx_.size()), ni};
    it.mask = mask;
    verts_.insert(verts_.end(), v, v + nv);
    idx_.insert(idx_.end(), idx, idx + ni);
    for (int i = 0; i < nv; ++i) {
        lo_ = {std::min(lo_.x, v[i].pos.x), std::min(lo_.y, v[i].pos.y)};
        hi_ = {std::max(hi_.x, v[i].pos.x), std::max(hi_.y, v[i].pos.y)};
    }
    items_.push_back(it);
}

void DrawRecording::triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) {
    add(Item::Triangles, sprite, v, nv, idx, ni, nullptr);
}

void DrawRecording::maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv,
                                    const int* idx, int ni) {
    // The item keeps a pointer to the mask, which must still exist at replay.
    standsAlone_ = false;
    add(Item::Masked, sprite, v, nv, idx, ni, &mask);
}

void DrawRecording::text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) {
    standsAlone_ = false;
    // Text has no vertices here and does not widen lo() and hi().
    Item it{Item::Words, -1, 0, 0, 0, 0};
    it.text = &t;
    it.toScreen = toScreen;
    it.rectMin = rectMin;
    it.rectSize = rectSize;
    items_.push_back(it);
}

void DrawRecording::replay(DrawSink& sink, Vec2 shift, float scale, Sprites sprites) const {
    std::vector<DrawVertex> moved;
    for (const Item& it : items_) {
        if (it.kind == Item::Words) {
            Affine m = it.toScreen;
            // The offset is shifted and then scaled while the matrix is only scaled, which equals
            // moving the finished points: offset 100, shift -90 and scale 2 give 20.
            m.t = {(m.t.x + shift.x) * scale, (m.t.y + shift.y) * scale, m.t.z};
            for (auto& col : m.m) {
                col[0] *= scale;
                col[1] *= scale;
            }
            sink.text(*it.text, m, it.rectMin, it.rectSize);
            continue;
        }
        const Sprite* s = it.sprite < 0 ? nullptr
                          // The particles' dot is known to sinks by its address.
                          : sprites == Sprites::Originals || originals_[static_cast<size_t>(it.sprite)] == dotSprite()
                              ? originals_[static_cast<size_t>(it.sprite)]
                              : &copies_[static_cast<size_t>(it.sprite)];
        // Works on a local buffer, so the recording stays unchanged and can be replayed with other
        // values.
        moved.assign(verts_.begin() + it.v0, verts_.begin() + it.v0 + it.nv);
        for (DrawVertex& d : moved) d.pos = {(d.pos.x + shift.x) * scale, (d.pos.y + shift.y) * scale};
        const int* idx = idx_.data() + it.i0;
        if (it.kind == Item::Masked) sink.maskedTriangles(s, *it.mask, moved.data(), it.nv, idx, it.ni);
        else sink.triangles(s, moved.data(), it.nv, idx, it.ni);
    }
}

}  // namespace cb

#pragma once
// What a draw sends its sink, kept to be drawn again: into a target of its
// own size once the bounds are known, or later on another thread. Sprites
// are kept as copies too, so a drawing made again elsewhere touches nothing
// the game holds; texts and masked pictures are kept by reference to their
// components, so a recording with them is drawn again at once or not at all.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/render/internal/DrawList.h"

namespace cb {

class DrawRecording : public DrawSink {
public:
    // DrawSink; a recorded picture starts clear, so a clear is not kept.
    void clear(Color) override {}
    void triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) override;
    void text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) override;
    void maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv, const int* idx,
                         int ni) override;

    /// The recorded sprites, each once.
    enum class Sprites {
        Originals,  // the game's own: at once, on the thread that recorded
        Copies,     // the recording's: any thread, any time
    };
    /// Sends it all again to `sink`, every position moved by `shift`, then
    /// scaled by `scale` (from the origin).
    void replay(DrawSink& sink, Vec2 shift, float scale, Sprites sprites) const;
    /// True without texts and masked pictures: it can be replayed with Copies
    /// on another thread, after the objects are gone.
    bool standsAlone() const { return standsAlone_; }

    /// The screen rect the triangles cover (lo > hi when there are none).
    Vec2 lo() const { return lo_; }
    Vec2 hi() const { return hi_; }

private:
    struct Item {
        enum Kind { Triangles, Masked, Words } kind;
        int sprite;  // index into the sprites; -1: plain colour
        int v0, nv, i0, ni;
        const Text* text = nullptr;
        Affine toScreen;
        Vec2 rectMin, rectSize;
        const PaintMask* mask = nullptr;
    };
    int spriteIndex(const Sprite* s);
    void add(Item::Kind kind, const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni,
             const PaintMask* mask);

    std::vector<Item> items_;
    std::vector<DrawVertex> verts_;
    std::vector<int> idx_;
    std::vector<const Sprite*> originals_;
    std::vector<Sprite> copies_;
    Vec2 lo_{1e30f, 1e30f}, hi_{-1e30f, -1e30f};
    bool standsAlone_ = true;
};

}  // namespace cb

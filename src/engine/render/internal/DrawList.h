#pragma once
// What a frame draws, in order, independent of the graphics library: the
// world's sprites, skinned sprites and particles sorted by sorting order, then
// z (far first), then hierarchy order; then the UI canvases (overlay canvases
// last), each drawing its elements in hierarchy order. A DrawSink turns the
// triangles into pixels (the SDL renderer; tests record them).
#include <vector>

#include "engine/core/Math.h"

namespace cb {

class World;
class GameObject;
class Component;
class Canvas;
class Text;
class PaintMask;
class Object;
struct Sprite;

/// Screen pixels with the origin at the bottom-left; uv (0,0) is the picture's top-left.
struct DrawVertex {
    Vec2 pos;
    Vec2 uv;
    Color color;
};

class DrawSink {
public:
    virtual ~DrawSink() = default;
    virtual void clear(Color c) = 0;
    /// Indexed triangles of `sprite`'s picture; null: plain colour. dotSprite()
    /// stands for a soft round dot (particles without a picture).
    virtual void triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) = 0;
    /// A text element: `toScreen` maps its local space (origin at its pivot)
    /// to screen pixels; its rect is [rectMin, rectMin + rectSize].
    virtual void text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) = 0;
    /// Like triangles(), with the picture's alpha multiplied by a paint mask
    /// stretched over it. A sink that cannot mask draws the picture whole.
    virtual void maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv,
                                 const int* idx, int ni) {
        triangles(sprite, v, nv, idx, ni);
    }
    /// Like triangles(), for a mesh that `owner` draws again every frame and
    /// that mostly keeps its shape (a skinned sprite): a sink may keep what it
    /// drew and show that again while the mesh holds still.
    virtual void meshTriangles(const Object& owner, const Sprite* sprite, const DrawVertex* v, int nv, const int* idx,
                               int ni) {
        (void)owner;
        triangles(sprite, v, nv, idx, ni);
    }
};

/// The stand-in picture of particles that have no sprite.
const Sprite* dotSprite();

struct WorldDraw {
    enum Kind { Sprite, Skinned, Particles };
    Component* comp;
    Kind kind;
    int order;
    float z;
    int index;  // pre-order position in the hierarchy
};

/// Active, enabled world renderers in drawing order.
void collectWorldDraws(World& world, std::vector<WorldDraw>& out);
/// Root canvases that are active and enabled, in drawing order.
void collectCanvases(World& world, std::vector<Canvas*>& out);
/// World to screen pixels (origin bottom-left) through the main camera; false without one.
bool worldToScreen(World& world, Affine& out);

/// What drawFrame works in, kept from frame to frame so that drawing does not
/// allocate; each renderer keeps its own.
struct DrawScratch {
    std::vector<WorldDraw> draws;
    std::vector<Canvas*> canvases;
    std::vector<DrawVertex> verts;
    std::vector<int> idx;
    std::vector<Vec2> mesh, uv;
};

/// Draws the whole frame into `sink` (lays out the UI first).
void drawFrame(World& world, DrawSink& sink, DrawScratch& scratch);
/// Draws only the world pictures under `root` (itself included), in drawing
/// order, through `w2s` (worldToScreen, or that moved); no clear, no UI.
void drawObjects(World& world, GameObject& root, const Affine& w2s, DrawSink& sink, DrawScratch& scratch);

}  // namespace cb

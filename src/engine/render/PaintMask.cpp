/*
 * Lays a MaskGrid over the sprite on the same object and paints it with the pointer or from code.
 * Each frame of a held pointer becomes one segment in world units, which strokeWorld turns into
 * cell coordinates, paints and then reports. The grid can only be built once the sprite has a
 * size, so filling, clearing and stroking each try again while it is not built. Reports also wait
 * until the mask has been filled once.
 */
#include "engine/render/PaintMask.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/internal/PictureCoverage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

SpriteRenderer* PaintMask::target() const { return gameObject().GetComponent<SpriteRenderer>(); }

void PaintMask::Awake() {
    world().paintMaskWoke();
    build();
}

void PaintMask::OnDestroy() { world().paintMaskGone(); }

void PaintMask::build() {
    const SpriteRenderer* r = target();
    // Leaves `built_` false, so a later call can build once there is a picture.
    if (!r || !r->sprite || r->sprite->width <= 0 || r->sprite->height <= 0) return;
    const int cs = std::clamp(cellSize, 1, 64);
    // Rounded up so the last pixels get a cell too: 130 pixels at 4 per cell make 33 cells.
    const int w = (r->sprite->width + cs - 1) / cs, h = (r->sprite->height + cs - 1) / cs;
    // A fill or clear asked for before there was a picture still holds.
    const bool erased = pendingErased_ >= 0 ? pendingErased_ == 1 : startErased;
    grid_.resize(w, h, erased);
    std::vector<uint8_t> covered;
    // Used only if at least one cell counts; with none the total would be 0 and the fraction would
    // stay at 0. Otherwise every cell counts, as resize left it.
    if (pictureCoverage(world().userData<PictureCoverageCache>(), *r->sprite, w, h, covered) &&
        std::any_of(covered.begin(), covered.end(), [](uint8_t c) { return c != 0; }))
        grid_.setCounted(std::move(covered));
    filled_ = filled_ || startErased;
    built_ = true;
}

void PaintMask::fill() {
    if (!built_) build();
    // With no picture yet, the grid has no cells and setAll does nothing; this value carries the
    // request over to build().
    pendingErased_ = 1;
    grid_.setAll(true);
    filled_ = true;
}

// Leaves `filled_` as it is, so a mask filled earlier goes on reporting after a clear.
void PaintMask::clear() {
    if (!built_) build();
    pendingErased_ = 0;
    grid_.setAll(false);
}

// Needs a sprite and a built grid. Gives the cell position of a world point and the world length
// of one cell step each way, which lets the brush radius stay in world units.
bool PaintMask::worldToCell(const SpriteRenderer& r, Vec2 world, Vec2& cell, CellMetric& metric) const {
    // The picture's rectangle in the object's space, mirrored as the renderer mirrors it.
    const Vec2 size = r.sprite->worldSize();
    Vec2 lo = {-r.sprite->pivot.x * size.x, -r.sprite->pivot.y * size.y};
    Vec2 hi = lo + size;
    // Both edges change sign, so the width turns negative: with pivot 0.25 and width 4, -1 to 3
    // becomes 1 to -3, and columns run the other way.
    if (r.flipX) {
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (r.flipY) {
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    // Cell coordinates (x right, y down from the picture's top) to world x/y.
    const Affine m = r.transform().localToWorld();
    const float sx = (hi.x - lo.x) / static_cast<float>(grid_.width());
    // Negative because rows count downwards while the object's y goes up.
    const float sy = -(hi.y - lo.y) / static_cast<float>(grid_.height());
    const Vec3 origin = m.apply({lo.x, hi.y, 0});
    metric.u = {m.m[0][0] * sx, m.m[0][1] * sx};
    metric.v = {m.m[1][0] * sy, m.m[1][1] * sy};
    const float det = metric.u.x * metric.v.y - metric.v.x * metric.u.y;
    if (!(std::fabs(det) > 1e-12f)) return false;  // seen edge-on
    const float dx = world.x - origin.x, dy = world.y - origin.y;
    // Solves u * cell.x + v * cell.y = (dx, dy) with the inverse of the 2x2 matrix.
    cell = {(metric.v.y * dx - metric.v.x * dy) / det, (-metric.u.y * dx + metric.u.x * dy) / det};
    return true;
}

void PaintMask::strokeWorld(Vec2 from, Vec2 to) {
    if (!built_) build();
    const SpriteRenderer* r = target();
    if (!built_ || !r || !r->sprite) return;
    Vec2 a, b;
    CellMetric metric;
    if (!worldToCell(*r, from, a, metric) || !worldToCell(*r, to, b, metric)) return;
    const int covered = grid_.paintSegment(a, b, brushRadius, metric, brushMode == BrushMode::Erase);
    if (covered > 0 && filled_) report();
}

void PaintMask::Update() {
    if (!paintWithPointer) return;
    World& w = world();
    const Input& in = w.input();
    // The frame of the release still goes on, so the finger's last movement is painted.
    if (!in.pointerHeld() && !in.pointerUp()) {
        stroking_ = false;
        return;
    }
    const Camera* cam = w.mainCamera();
    if (!cam) return;
    const Vec3 p3 = cam->screenToWorld(in.pointerScreen());
    const Vec2 p{p3.x, p3.y};
    const int finger = w.pointer().pointerFinger();
    // A new stroke starts as a single stamp at p; joining it to `last_` would draw a line from
    // where the previous stroke ended.
    const bool fresh = in.pointerDown() || !stroking_ || finger != strokeFinger_;
    strokeWorld(fresh ? p : last_, p);
    last_ = p;
    stroking_ = in.pointerHeld();
    strokeFinger_ = finger;
}

// Without this, a mask disabled in mid-stroke could draw a line from the old position when enabled
// again.
void PaintMask::OnDisable() { stroking_ = false; }

void PaintMask::report() {
    // Listeners get the fraction first; the scene event follows only if invoke returns true.
    if (progress_.invoke(grid_.erasedFraction())) onProgress.Invoke();
}

void PaintMask::describe(TypeBuilder<PaintMask>& t) {
    // These numbers must match the values of the BrushMode enum.
    t.addEnum("BrushMode", {{"Erase", 0}, {"Restore", 1}});
    t.enumField("brushMode", &PaintMask::brushMode, "BrushMode")
        .field("brushRadius", &PaintMask::brushRadius)
        .field("cellSize", &PaintMask::cellSize)
        .field("startErased", &PaintMask::startErased)
        .field("paintWithPointer", &PaintMask::paintWithPointer)
        .field("onProgress", &PaintMask::onProgress)
        .method("fill", &PaintMask::fill)
        .method("clear", &PaintMask::clear)
        .enumMethod("setBrushMode", &PaintMask::setBrushMode, "BrushMode");
}

}  // namespace cb

/*
 * Converts the rect stored by the last layout into canvas units or screen pixels, and sets the
 * baseline by which layout notices a moved transform. The public queries force a layout first,
 * then carry the rect's corners through the chain of local matrices up to the root canvas. Only
 * the private corner helper skips that layout, so its callers must have one they can rely on.
 */
#include "engine/render/RectTransform.h"

#include <algorithm>
#include <limits>

#include "engine/render/Canvas.h"
#include "engine/render/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace cb {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::Awake() { prime(); }

void RectTransform::prime() {
    primed_ = true;
    const Vec3 lp = transform().localPosition();
    // NaN compares unequal to everything, so the first layout sees the transform as moved and
    // derives anchoredPosition from it instead of overwriting it.
    if (anchoredPosition == Vec2{} && (lp.x != 0 || lp.y != 0)) {
        // Placed by its transform in the scene file: that placement wins.
        lastLocal_ = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    } else {
        lastLocal_ = {lp.x, lp.y};
    }
}

Canvas* RectTransform::canvas() const { return UILayout::rootCanvasOf(gameObject()); }

void RectTransform::canvasRect(Vec2& min, Vec2& size) const {
    UILayout::ensure(world(), true);
    min = size = {};
    Canvas* root = canvas();
    if (!root) return;
    Affine rel;  // parent space to the root canvas's local space
    const GameObject* p = gameObject().parent();
    // The root canvas is its own origin, so its corner is zero by definition.
    if (&gameObject() == &root->gameObject()) {
        min = {0, 0};
        size = rectSize_;
        return;
    }
    for (const GameObject* o = p; o && o != &root->gameObject(); o = o->parent())
        rel = o->transform().localMatrix() * rel;
    // The object's position is added but not its own scale or rotation; those of the objects
    // between it and the root are in rel.
    const Vec3 lp = transform().localPosition();
    const Vec2 base = Vec2{lp.x, lp.y} + rectMin_;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // A turned ancestor can make any corner the extreme one, so all four are mapped and the
    // enclosing box is kept.
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = base + Vec2{(i & 1) ? rectSize_.x : 0, (i & 2) ? rectSize_.y : 0};
        const Vec3 q = rel.apply({c.x, c.y, 0});
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Moves the origin from the canvas's middle to its bottom-left: on an 800 by 600 canvas a
    // corner at (-350, -250) becomes (50, 50).
    Vec2 canvasMin = root->size() * -0.5f;
    if (root->renderMode == RenderMode::WorldSpace)
        if (auto* rrt = root->gameObject().GetComponent<RectTransform>()) canvasMin = -mul(rrt->pivot, root->size());
    min = lo - canvasMin;
    size = hi - lo;
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    UILayout::ensure(world(), true);
    cornersOnScreen(out);
}

void RectTransform::cornersOnScreen(Vec2 out[4]) const {
    Affine m;
    // With no mapping to the screen the corners are all zero, a quad without area.
    if (!UILayout::objectToScreen(gameObject(), m)) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    const Vec2 mn = rectMin_, mx = rectMin_ + rectSize_;
    const Vec2 local[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = m.apply({local[i].x, local[i].y, 0});
        out[i] = {p.x, p.y};
    }
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace cb

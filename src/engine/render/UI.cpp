/*
 * Sizes canvases, places the rects below them, maps both to the screen, and answers pointer hits
 * and button clicks from the result. Layout runs downwards from a root canvas: its size comes from
 * the screen or its own rect, then child rects are derived from their parent's and written to the
 * child transforms. Each root remembers the frame of its last layout, so further passes in that
 * frame happen only when forced. Hit tests request a layout themselves, whereas cornersOnScreen
 * and screenSpan read the last one as it stands.
 */
#include "engine/render/UI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/internal/DrawList.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Affine scaleTranslate(float s, Vec3 t) {
    Affine a;
    a.m[0][0] = a.m[1][1] = a.m[2][2] = s;
    a.t = t;
    return a;
}

Canvas* canvasOn(const GameObject& g) {
    for (auto& c : g.components())
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) return cv;
    return nullptr;
}

/// The topmost canvas among g and its ancestors.
Canvas* rootCanvasOf(const GameObject& g) {
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas; each higher one replaces it, so the topmost
    // wins.
    for (const GameObject* o = &g; o; o = o->parent())
        if (Canvas* c = canvasOn(*o)) root = c;
    return root;
}

void findCanvases(GameObject& g, std::vector<Canvas*>& out) {
    if (Canvas* c = canvasOn(g)) {
        out.push_back(c);
        return;  // nested canvases belong to this one
    }
    for (auto& ch : g.children()) findCanvases(*ch, out);
}

// The point is inside a convex quad when it lies on the same side of all four edges. The first
// nonzero cross product sets the side, so either winding works, as when a negative scale mirrors
// the rect.
bool insideQuad(const Vec2 q[4], Vec2 p) {
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point in line with an edge takes no side there; the other edges decide.
        if (std::fabs(cross) < 1e-9f) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    return sign != 0;  // a quad of no area takes nothing
}

}  // namespace

// Canvas -----------------------------------------------------------------------

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    // A disabled scaler counts as none, leaving one canvas unit per pixel.
    if (auto* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled()) {
        const World& w = world();
        return s->computeScale(w.screenWidth, w.screenHeight);
    }
    return 1;
}

// A screen canvas is measured in canvas units: 1920 by 1080 pixels at scale 1.5 give 1280 by 720.
Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) return rt->sizeDelta;
        return {100, 100};
    }
    const World& w = world();
    const float sf = scaleFactor();
    return {w.screenWidth / sf, w.screenHeight / sf};
}

bool Canvas::isRoot() const { return rootCanvasOf(gameObject()) == this; }

Camera* Canvas::camera() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
        // The field is a plain pointer: follow it only while that camera lives
        // (a kept canvas outlives the scene whose camera it was given).
        if (worldCamera != seenCamera_) {
            seenCamera_ = worldCamera;
            cameraRef_ = Ref<Camera>(worldCamera);
        }
        if (Camera* c = cameraRef_.get()) return c;
    }
    return world().mainCamera();
}

void Canvas::AnimationUpdate(float) {
    // A nested canvas is laid out as part of its root, so it starts no pass of its own.
    if (isRoot()) UILayout::ensure(*this);
}

int Canvas::drawRank() const {
    // The offset of 1048576 lifts overlay canvases above the other modes as long as order values
    // stay far smaller.
    constexpr int kOverlayRank = 1 << 20;
    return (renderMode == RenderMode::ScreenSpaceOverlay ? kOverlayRank : 0) + order;
}

// CanvasScaler -------------------------------------------------------------------

float CanvasScaler::computeScale(int screenW, int screenH) const {
    // A factor of zero or less falls back to 1, because Canvas::size divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5
    // matched at 0.5 give 1, where a plain average would give 1.25. A match of 0 follows the width
    // alone, 1 the height alone.
    const float lw = std::log2(static_cast<float>(screenW) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(screenH) / referenceResolution.y);
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

// Layout ----------------------------------------------------------------------

void RectTransform::Awake() { prime(); }

// Sets the position that the next layout compares against to tell whether something else moved the
// transform.
void RectTransform::prime() {
    primed_ = true;
    const Vec3 lp = transform().localPosition();
    // NaN never equals the transform's position, so layoutChildren takes its "moved" branch and
    // computes anchoredPosition from the placement.
    if (anchoredPosition == Vec2{} && (lp.x != 0 || lp.y != 0)) {
        // Placed by its transform in the scene file: that placement wins.
        lastLocal_ = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    } else {
        lastLocal_ = {lp.x, lp.y};
    }
}

// pmin and psize are the parent's rect in the parent's own local space, which is also the space of
// the children's local positions. Objects are visited parent first because a child's anchors need
// the finished parent size.
void UILayout::layoutChildren(GameObject& parent, Vec2 pmin, Vec2 psize) {
    for (auto& chp : parent.children()) {
        GameObject& ch = *chp;
        Transform& t = ch.transform();
        if (auto* rt = ch.GetComponent<RectTransform>()) {
            // Covers a rect that is laid out before its Awake has run.
            if (!rt->primed_) rt->prime();
            const Vec2 aMin = pmin + mul(rt->anchorMin, psize);
            const Vec2 aMax = pmin + mul(rt->anchorMax, psize);
            // sizeDelta is added to the span between the anchors. In an 800 by 600 parent, anchors
            // 0 and 1 with sizeDelta -20 give 780 by 580; equal anchors span nothing, so the size
            // is sizeDelta itself.
            const Vec2 size = (aMax - aMin) + rt->sizeDelta;
            // The point between the anchors, weighted by the pivot, from which anchoredPosition is
            // measured.
            const Vec2 ref = aMin + mul(aMax - aMin, rt->pivot);
            Vec3 lp = t.localPosition();
            // Exact comparison is intended: lastLocal_ holds the very values the last layout left.
            // If both the transform and anchoredPosition changed since then, the transform wins.
            // With ref at (0, 0), a transform moved to (30, 0) makes anchoredPosition (30, 0).
            if (lp.x != rt->lastLocal_.x || lp.y != rt->lastLocal_.y) {
                // Something moved the transform itself: keep it there.
                rt->anchoredPosition = Vec2{lp.x, lp.y} - ref;
            } else {
                lp.x = ref.x + rt->anchoredPosition.x;
                lp.y = ref.y + rt->anchoredPosition.y;
                t.setLocalPosition(lp);
            }
            // Stored in both branches, so an adopted position is not taken for a new move next
            // time and later changes to anchoredPosition take effect.
            rt->lastLocal_ = {lp.x, lp.y};
            rt->rectSize_ = size;
            // Local space has its origin at the pivot: width 100 with pivot 0.5 starts at -50.
            rt->rectMin_ = -mul(rt->pivot, size);
            layoutChildren(ch, rt->rectMin_, size);
        } else {
            const Vec3 lp = t.localPosition();
            // An object without a rect passes its parent's rect through, shifted into its own
            // space: an edge at -400 becomes -420 for an object at x 20.
            layoutChildren(ch, pmin - Vec2{lp.x, lp.y}, psize);
        }
    }
}

// A world-space canvas keeps its transform and takes its size from its rect. In the screen modes
// each layout overwrites the canvas's position, rotation and scale, so values set on them by hand
// do not last.
void UILayout::layoutCanvas(World& world, Canvas& c) {
    GameObject& g = c.gameObject();
    auto* rt = g.GetComponent<RectTransform>();
    Vec2 size, min;
    if (c.renderMode == RenderMode::WorldSpace) {
        size = c.size();
        min = rt ? -mul(rt->pivot, size) : size * -0.5f;
    } else {
        const float sf = c.scaleFactor();
        size = {world.screenWidth / sf, world.screenHeight / sf};
        min = size * -0.5f;
        // Keep the canvas in front of its camera, one canvas unit = sf pixels.
        Vec3 pos{0, 0, 0};
        // Without a camera the screen height is taken as ten world units. At height 1080 and scale
        // 1.5 a canvas unit is about 0.0139, and the 720 units of canvas height make 10.
        float unit = sf * 10.0f / static_cast<float>(std::max(1, world.screenHeight));
        if (const Camera* cam = c.camera()) {
            // The screen's middle, which sits below the camera's when the World keeps a strip clear.
            pos = cam->screenToWorld({world.screenWidth * 0.5f, world.screenHeight * 0.5f});
            pos.z = cam->transform().position().z + c.planeDistance;
            unit = sf / cam->pixelsPerUnit();
        }
        Transform& t = g.transform();
        Vec3 scale{unit, unit, unit};
        // Position and scale were worked out in world space, so the parent's part is taken out of
        // both. An axis on which the parent's scale is zero keeps the plain unit, avoiding a
        // division by zero.
        if (Transform* p = t.parent()) {
            pos = p->inverseTransformPoint(pos);
            const Vec3 ps = p->lossyScale();
            scale = {ps.x != 0 ? unit / ps.x : unit, ps.y != 0 ? unit / ps.y : unit, ps.z != 0 ? unit / ps.z : unit};
        }
        t.setLocalPosition(pos);
        t.setLocalEulerAngles({0, 0, 0});
        t.setLocalScale(scale);
        // The rect of a screen canvas follows the screen, so its authored anchors, pivot and size
        // are replaced.
        if (rt) {
            rt->sizeDelta = size;
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {};
        }
    }
    // Children are laid out from min and size directly, but canvasRect and cornersOnScreen read
    // the canvas's own rect from these fields.
    if (rt) {
        rt->rectMin_ = min;
        rt->rectSize_ = size;
        rt->primed_ = true;
        rt->lastLocal_ = {g.transform().localPosition().x, g.transform().localPosition().y};
    }
    layoutChildren(g, min, size);
}

// Lays out the root canvases of the active scene and of the persistent objects. With force it
// repeats the work even if this frame already had a pass, which lets queries see changes made
// since; the frame stamp is renewed as well, so unforced calls afterwards reuse the result.
void UILayout::ensure(World& world, bool force) {
    const long long frame = world.clock().frame();
    std::vector<Canvas*> canvases;
    if (Scene* s = world.activeScene()) findCanvases(s->root(), canvases);
    findCanvases(world.persistentRoot(), canvases);
    for (Canvas* c : canvases)
        if (force || c->layoutFrame_ != frame) {
            c->layoutFrame_ = frame;
            layoutCanvas(world, *c);
        }
}

// The cheap form for one known root: at most one pass per frame from here, so changes made after
// that pass wait for the next frame or a forced layout.
void UILayout::ensure(Canvas& root) {
    World& world = root.world();
    const long long frame = world.clock().frame();
    if (root.layoutFrame_ == frame) return;
    root.layoutFrame_ = frame;
    layoutCanvas(world, root);
}

// Fails only for a world-space canvas whose world has no mapping to the screen.
bool UILayout::canvasToScreen(const Canvas& root, Affine& out) {
    if (root.renderMode == RenderMode::WorldSpace) {
        Affine w2s;
        if (!worldToScreen(root.world(), w2s)) return false;
        out = w2s * root.transform().localToWorld();
        return true;
    }
    const World& w = root.world();
    const float sf = root.scaleFactor();
    // Screen canvases have their origin in the middle, so half the screen is added. On 1920 by
    // 1080 at scale 1.5, canvas point (-640, -360) lands on pixel (0, 0). The canvas's own
    // transform plays no part.
    out = scaleTranslate(sf, {w.screenWidth * 0.5f, w.screenHeight * 0.5f, 0});
    return true;
}

bool UILayout::objectToScreen(const GameObject& obj, Affine& out, Canvas** rootOut) {
    Canvas* root = rootCanvasOf(obj);
    // Written before the null check, so the caller learns that there is no root.
    if (rootOut) *rootOut = root;
    if (!root) return false;
    Affine rel;
    // Stops short of the root, whose own transform is dealt with by canvasToScreen.
    for (const GameObject* o = &obj; o && o != &root->gameObject(); o = o->parent())
        rel = o->transform().localMatrix() * rel;
    Affine c2s;
    if (!canvasToScreen(*root, c2s)) return false;
    out = c2s * rel;
    return true;
}

// RectTransform -------------------------------------------------------------------

Canvas* RectTransform::canvas() const { return rootCanvasOf(gameObject()); }

void RectTransform::canvasRect(Vec2& min, Vec2& size) const {
    // Forced, because a caller may have changed anchors or positions since this frame's layout.
    UILayout::ensure(world(), true);
    min = size = {};
    Canvas* root = canvas();
    if (!root) return;
    Affine rel;  // parent space to the root canvas's local space
    const GameObject* p = gameObject().parent();
    if (&gameObject() == &root->gameObject()) {
        min = {0, 0};
        size = rectSize_;
        return;
    }
    // Begins at the parent: the object's own scale and rotation stay out, and its position is
    // added separately below.
    for (const GameObject* o = p; o && o != &root->gameObject(); o = o->parent())
        rel = o->transform().localMatrix() * rel;
    const Vec3 lp = transform().localPosition();
    const Vec2 base = Vec2{lp.x, lp.y} + rectMin_;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = base + Vec2{(i & 1) ? rectSize_.x : 0, (i & 2) ? rectSize_.y : 0};
        const Vec3 q = rel.apply({c.x, c.y, 0});
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // The canvas's bottom-left corner in its local space. It depends on the pivot only in world
    // space, since layout fixes a screen canvas's pivot at its middle.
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

// Does no layout, so that many hit tests in a frame can share one. Callers that need fresh corners
// go through screenCorners.
void RectTransform::cornersOnScreen(Vec2 out[4]) const {
    Affine m;
    if (!UILayout::objectToScreen(gameObject(), m)) {
        // Four equal points have no area, so insideQuad rejects every pointer position for such an
        // object.
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    const Vec2 mn = rectMin_, mx = rectMin_ + rectSize_;
    // Goes round the rect in order; insideQuad needs neighbouring corners to form edges, and
    // screenSpan relies on the first three.
    const Vec2 local[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = m.apply({local[i].x, local[i].y, 0});
        out[i] = {p.x, p.y};
    }
}

// Graphic -------------------------------------------------------------------------

RectTransform* Graphic::rect() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::hitTest(Vec2 screen, World&) const {
    RectTransform* rt = rect();
    if (!rt) return false;
    Canvas* root = rt->canvas();
    // Only the root canvas's enabled flag is tested here.
    if (!root || !root->enabled()) return false;
    // One layout per frame serves every hit test of that frame.
    UILayout::ensure(*root);
    Vec2 q[4];
    rt->cornersOnScreen(q);
    return insideQuad(q, screen);
}

// Length in pixels of the shorter side, from the left edge and the top edge, with scale and
// rotation included. Zero when there is no rect.
float Graphic::screenSpan(World&) const {
    RectTransform* rt = rect();
    if (!rt) return 0;
    Vec2 q[4];
    rt->cornersOnScreen(q);
    return std::min((q[1] - q[0]).length(), (q[2] - q[1]).length());
}

PickOrder Graphic::pickOrder() const {
    PickOrder o;
    o.ui = true;
    // The root's rank is used, so a nested canvas's own order does not affect picking.
    if (Canvas* root = rootCanvasOf(gameObject())) o.canvasOrder = root->drawRank();
    return o;
}

// Button --------------------------------------------------------------------------

void Button::OnPointerDown() {
    if (!interactable) return;
    held_ = true;
    pressedAt_ = world().input().pointerScreen();
    // The scale is saved before shrinking, so restore returns to whatever it was at the press and
    // not to a fixed 1.
    restScale_ = transform().localScale();
    transform().setLocalScale(restScale_ * pressedScale);
}

// Harmless to call twice: the held flag lets only the first call after a press write the scale.
void Button::restore() {
    if (!held_) return;
    held_ = false;
    transform().setLocalScale(restScale_);
}

void Button::OnPointerUp() {
    // Read before restore clears the flag. The scale comes back even if interactable was turned
    // off during the press, but then no click follows.
    const bool wasHeld = held_;
    restore();
    if (!wasHeld || !interactable) return;
    // A release over the button (or something on it) counts, and so does a
    // finger that never left the spot it pressed: a button still sliding in
    // may have moved on from under a tap, which was meant for it all the same.
    World& w = world();
    const Vec2 at = w.input().pointerScreen();
    // Two percent of the shorter screen side: 21.6 pixels on a 1080 by 1920 screen.
    const float slop = 0.02f * static_cast<float>(std::min(w.screenWidth, w.screenHeight));
    if ((at - pressedAt_).length() <= slop) {
        onClick.Invoke();
        return;
    }
    // The pick may return a child such as a label, so its ancestors are searched for this button.
    // Returning after the call keeps a release to one click.
    for (GameObject* o = w.pointer().pick(at); o; o = o->parent())
        if (o == &gameObject()) {
            onClick.Invoke();
            return;
        }
}

// Without this, a button disabled during a press would keep its pressed scale. Clearing the hold
// also makes a later release do nothing.
void Button::OnDisable() { restore(); }

// Clicks from code, with no press, position check or scale change, but still subject to
// interactable.
void Button::click() {
    if (interactable) onClick.Invoke();
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.addEnum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    t.enumField("renderMode", &Canvas::renderMode, "RenderMode")
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::order);
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
    t.addEnum("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    t.enumField("uiScaleMode", &CanvasScaler::uiScaleMode, "ScaleMode")
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    // Only the authored values are registered; the computed rect and the last written position are
    // rebuilt by layout.
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.addEnum("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    t.field("sprite", &Image::sprite)
        .field("filled", &Image::filled)
        .enumField("fillMethod", &Image::fillMethod, "FillMethod")
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}

void Text::describe(TypeBuilder<Text>& t) {
    t.addEnum("TextAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .enumField("alignment", &Text::alignment, "TextAlign")
        .field("outlineColor", &Text::outlineColor)
        .field("outline", &Text::outline);
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedScale", &Button::pressedScale)
        .method("click", &Button::click);
}

}  // namespace cb

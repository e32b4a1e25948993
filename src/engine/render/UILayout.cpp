/*
 * Turns anchors, pivots and sizes into rects and transforms, and maps canvas points to screen
 * pixels. A layout fixes the rect of a root canvas, then walks down its tree, working out each
 * child's rect in the local space of its parent. Both ensure calls share a frame stamp kept on the
 * canvas, so a canvas laid out by one is skipped by the other until the next frame, unless forced.
 * The screen mappings read the transforms as they stand, so layout has to come first.
 */
#include "engine/render/UILayout.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/internal/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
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
        if (auto* cv = GameObject::as<Canvas>(c.get())) return cv;
    return nullptr;
}

void findCanvases(GameObject& g, std::vector<Canvas*>& out) {
    if (Canvas* c = canvasOn(g)) {
        out.push_back(c);
        return;  // nested canvases belong to this one
    }
    for (auto& ch : g.children()) findCanvases(*ch, out);
}

}  // namespace

void UILayout::layoutChildren(GameObject& parent, Vec2 pmin, Vec2 psize) {
    for (auto& chp : parent.children()) {
        GameObject& ch = *chp;
        Transform& t = ch.transform();
        if (auto* rt = ch.GetComponent<RectTransform>()) {
            if (!rt->primed_) rt->prime();
            // With pmin (-200,-100), psize (400,200), anchors 0 to 1, sizeDelta (-20,-20) and a
            // centred pivot, size is (380,180), ref is (0,0) and rectMin_ becomes (-190,-90).
            const Vec2 aMin = pmin + mul(rt->anchorMin, psize);
            const Vec2 aMax = pmin + mul(rt->anchorMax, psize);
            const Vec2 size = (aMax - aMin) + rt->sizeDelta;
            const Vec2 ref = aMin + mul(aMax - aMin, rt->pivot);
            Vec3 lp = t.localPosition();
            // An exact compare works because lastLocal_ holds the very floats written last time.
            // If the transform and anchoredPosition both changed since then, the transform wins.
            if (lp.x != rt->lastLocal_.x || lp.y != rt->lastLocal_.y) {
                // Something moved the transform itself: keep it there.
                rt->anchoredPosition = Vec2{lp.x, lp.y} - ref;
            } else {
                lp.x = ref.x + rt->anchoredPosition.x;
                lp.y = ref.y + rt->anchoredPosition.y;
                t.setLocalPosition(lp);
            }
            rt->lastLocal_ = {lp.x, lp.y};
            rt->rectSize_ = size;
            // Relative to the pivot, which is the object's local origin, so the children's anchors
            // resolve in this object's own space.
            rt->rectMin_ = -mul(rt->pivot, size);
            layoutChildren(ch, rt->rectMin_, size);
        } else {
            // The parent's rect is only shifted into the child's space: a left edge at -50 becomes
            // -60 for a child at x = 10.
            const Vec3 lp = t.localPosition();
            layoutChildren(ch, pmin - Vec2{lp.x, lp.y}, psize);
        }
    }
}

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
        // Without a camera the screen height spans 10 world units; max keeps a zero height from
        // dividing by zero.
        float unit = sf * 10.0f / static_cast<float>(std::max(1, world.screenHeight));
        if (const Camera* cam = c.camera()) {
            // The screen's middle, which sits below the camera's when the World keeps a strip clear.
            pos = cam->screenToWorld({world.screenWidth * 0.5f, world.screenHeight * 0.5f});
            pos.z = cam->transform().position().z + c.planeDistance;
            unit = sf / cam->pixelsPerUnit();
        }
        Transform& t = g.transform();
        Vec3 scale{unit, unit, unit};
        // Position and scale are set locally, so the parent's are taken out first: unit 0.01 under
        // a parent scaled by 2 gives 0.005. A zero parent scale falls back to the plain unit.
        if (Transform* p = t.parent()) {
            pos = p->inverseTransformPoint(pos);
            const Vec3 ps = p->lossyScale();
            scale = {ps.x != 0 ? unit / ps.x : unit, ps.y != 0 ? unit / ps.y : unit, ps.z != 0 ? unit / ps.z : unit};
        }
        t.setLocalPosition(pos);
        t.setLocalEulerAngles({0, 0, 0});
        t.setLocalScale(scale);
        // The screen dictates these fields, so values set on a screen-space canvas's own rect are
        // overwritten at each layout.
        if (rt) {
            rt->sizeDelta = size;
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {};
        }
    }
    if (rt) {
        rt->rectMin_ = min;
        rt->rectSize_ = size;
        rt->primed_ = true;
        rt->lastLocal_ = {g.transform().localPosition().x, g.transform().localPosition().y};
    }
    layoutChildren(g, min, size);
}

void UILayout::ensure(World& world, bool force) {
    const long long frame = world.clock().frame();
    std::vector<Canvas*> canvases;
    if (Scene* s = world.activeScene()) findCanvases(s->root(), canvases);
    findCanvases(world.persistentRoot(), canvases);
    for (Canvas* c : canvases)
        if (force || c->layoutFrame_ != frame) {
            // Stamped before the layout, so an unforced ensure reached from within it returns
            // instead of recursing.
            c->layoutFrame_ = frame;
            layoutCanvas(world, *c);
        }
}

void UILayout::ensure(Canvas& root) {
    World& world = root.world();
    const long long frame = world.clock().frame();
    if (root.layoutFrame_ == frame) return;
    root.layoutFrame_ = frame;
    layoutCanvas(world, root);
}

bool UILayout::canvasToScreen(const Canvas& root, Affine& out) {
    if (root.renderMode == RenderMode::WorldSpace) {
        Affine w2s;
        if (!worldToScreen(root.world(), w2s)) return false;
        out = w2s * root.transform().localToWorld();
        return true;
    }
    const World& w = root.world();
    const float sf = root.scaleFactor();
    // Canvas origin is the middle of the screen, matching the min of -size/2 in layoutCanvas. At
    // sf 2 on 800x600, canvas point (100,0) lands on pixel (600,300).
    out = scaleTranslate(sf, {w.screenWidth * 0.5f, w.screenHeight * 0.5f, 0});
    return true;
}

bool UILayout::objectToScreen(const GameObject& obj, Affine& out, Canvas** rootOut) {
    Canvas* root = rootCanvasOf(obj);
    if (rootOut) *rootOut = root;
    if (!root) return false;
    Affine rel;
    // Each ancestor's matrix goes on the left, so the object's own applies first. The root's is
    // left out because canvasToScreen already covers it.
    for (const GameObject* o = &obj; o && o != &root->gameObject(); o = o->parent())
        rel = o->transform().localMatrix() * rel;
    Affine c2s;
    if (!canvasToScreen(*root, c2s)) return false;
    out = c2s * rel;
    return true;
}

Canvas* UILayout::rootCanvasOf(const GameObject& g) {
    Canvas* root = nullptr;
    // Goes on past the first match so the topmost canvas wins, the same one findCanvases stops at
    // from above.
    for (const GameObject* o = &g; o; o = o->parent())
        if (Canvas* c = canvasOn(*o)) root = c;
    return root;
}

}  // namespace cb

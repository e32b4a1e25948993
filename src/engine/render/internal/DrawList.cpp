/*
 * Walks the object trees of a world and turns what they hold into screen-space triangles and text
 * calls on a DrawSink. A frame goes through layout, clear, the sorted world renderers and then the
 * canvases, which therefore land on top. The draw helpers build their geometry in the vertex and
 * index buffers of one DrawScratch and finish with emit, which hands the batch over and empties
 * both. Each helper counts on finding them empty, so a new one must end the same way.
 */
#include "engine/render/internal/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AssetTypes.h"
#include "engine/render/PaintMask.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UILayout.h"
#include "engine/scene/World.h"

namespace cb {

// The static gives the dot one address for the whole run, and DrawRecording::replay recognises it
// by comparing that address. At 32 pixels and 32 pixels per unit it measures one world unit.
const Sprite* dotSprite() {
    static const Sprite dot = [] {
        Sprite s;
        s.id = s.name = "(dot)";
        s.width = s.height = 32;
        s.pixelsPerUnit = 32;
        return s;
    }();
    return &dot;
}

namespace {

// Walks pre-order, parent before children. An inactive or dying object returns before its children
// are reached, so its whole subtree drops out. Renderers on one object share an index.
void collect(GameObject& g, std::vector<WorldDraw>& out, int& index) {
    if (!g.activeSelf() || g.destroyPending()) return;
    const int my = index++;
    for (auto& c : g.components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
            // The cast above also matches a SkinnedSprite, which derives from SpriteRenderer, so
            // this second test tells them apart. drawWorld later casts by the kind set here.
            const bool skinned = dynamic_cast<SkinnedSprite*>(comp) != nullptr;
            out.push_back({comp, skinned ? WorldDraw::Skinned : WorldDraw::Sprite, s->order, g.transform().position().z, my});
        } else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
            out.push_back({comp, WorldDraw::Particles, p->order, g.transform().position().z, my});
        }
    }
    for (auto& ch : g.children()) collect(*ch, out, index);
}

// With (order, z) pairs, (0, 5) comes before (0, 2), and both before (1, 9). The sort is stable so
// that renderers on one object, equal in all three keys, keep their component order.
void sortWorldDraws(std::vector<WorldDraw>& out) {
    std::stable_sort(out.begin(), out.end(), [](const WorldDraw& a, const WorldDraw& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // the camera looks along +z: larger z is farther
        return a.index < b.index;
    });
}

// Returns a disabled canvas too; callers check enabled() themselves.
Canvas* canvasOn(const GameObject& g) {
    for (auto& c : g.components())
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) return cv;
    return nullptr;
}

// The descent ends at the first canvas on a path, enabled or not. Canvases nested below an enabled
// one are drawn by drawUI as part of it, and those below a disabled one are not drawn.
void collectCanvasesIn(GameObject& g, std::vector<std::pair<Canvas*, int>>& out, int& index) {
    if (!g.activeSelf() || g.destroyPending()) return;
    ++index;
    if (Canvas* c = canvasOn(g)) {
        if (c->enabled()) out.emplace_back(c, index);
        return;
    }
    for (auto& ch : g.children()) collectCanvasesIn(*ch, out, index);
}

inline DrawVertex vert(const Affine& m, Vec2 local, Vec2 uv, Color c) {
    const Vec3 p = m.apply({local.x, local.y, 0});
    return {{p.x, p.y}, uv, c};
}

// The base index is taken before the corners are pushed, so the quad may follow others in the same
// buffers. `lo` may exceed `hi`, as it does for a flipped sprite.
void quad(std::vector<DrawVertex>& v, std::vector<int>& idx, const Affine& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
          Color c) {
    // uvLo is the texture coordinate at the local bottom-left corner.
    const int b = static_cast<int>(v.size());
    v.push_back(vert(m, {lo.x, lo.y}, {uvLo.x, uvLo.y}, c));
    v.push_back(vert(m, {hi.x, lo.y}, {uvHi.x, uvLo.y}, c));
    v.push_back(vert(m, {hi.x, hi.y}, {uvHi.x, uvHi.y}, c));
    v.push_back(vert(m, {lo.x, hi.y}, {uvLo.x, uvHi.y}, c));
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
}

// Compares the bounding box with the screen. A box that just touches an edge counts as visible,
// and an empty range counts as off screen because the limits start inverted.
bool offScreen(const std::vector<DrawVertex>& v, size_t from, const World& w) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = from; i < v.size(); ++i) {
        x0 = std::min(x0, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        x1 = std::max(x1, v[i].pos.x);
        y1 = std::max(y1, v[i].pos.y);
    }
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(w.screenWidth) || y0 > static_cast<float>(w.screenHeight);
}

// Culling is for the batch as a whole: a single on-screen particle keeps its entire system. A mask
// wins over a mesh owner, so a masked skinned sprite goes to maskedTriangles.
void emit(DrawSink& sink, const Sprite* s, DrawScratch& b, const World& w, const PaintMask* mask = nullptr,
          const Object* meshOwner = nullptr) {
    if (!b.verts.empty() && !offScreen(b.verts, 0, w)) {
        const int nv = static_cast<int>(b.verts.size()), ni = static_cast<int>(b.idx.size());
        if (mask) sink.maskedTriangles(s, *mask, b.verts.data(), nv, b.idx.data(), ni);
        else if (meshOwner) sink.meshTriangles(*meshOwner, s, b.verts.data(), nv, b.idx.data(), ni);
        else sink.triangles(s, b.verts.data(), nv, b.idx.data(), ni);
    }
    // Cleared even when the batch was culled, or its triangles would show up in the next
    // renderer's batch. The capacity stays for later frames.
    b.verts.clear();
    b.idx.clear();
}

// The enabled paint mask over this renderer's picture, if any.
const PaintMask* maskOf(const SpriteRenderer& r, const World& w) {
    // The world's count spares a component lookup per renderer while there are no masks.
    if (w.paintMaskCount() == 0) return nullptr;
    const PaintMask* m = r.gameObject().GetComponent<PaintMask>();
    return m && m->enabled() ? m : nullptr;
}

void drawSprite(const SpriteRenderer& r, const Affine& w2s, DrawSink& sink, DrawScratch& b, const World& w) {
    if (!r.sprite || r.color.a <= 0) return;
    const Vec2 size = r.sprite->worldSize();
    // The pivot is a fraction of the size and becomes the local origin: a 2 x 1 sprite with pivot
    // (0.5, 0) spans (-1, 0) to (1, 1).
    Vec2 lo = {-r.sprite->pivot.x * size.x, -r.sprite->pivot.y * size.y};
    Vec2 hi = lo + size;
    Vec2 uvLo{0, 1}, uvHi{1, 0};
    if (r.flipX) {  // mirrored about the pivot
        // The texture coordinates stay with their corners while these change sides, which mirrors
        // the picture. A width of 2 with pivot 0.25 runs from -0.5 to 1.5, and flipped from 0.5 to
        // -1.5.
        lo.x = -lo.x;
        hi.x = -hi.x;
    }
    if (r.flipY) {
        lo.y = -lo.y;
        hi.y = -hi.y;
    }
    quad(b.verts, b.idx, w2s * r.transform().localToWorld(), lo, hi, uvLo, uvHi, r.color);
    emit(sink, r.sprite, b, w, maskOf(r, w));
}

void drawSkinned(const SkinnedSprite& r, const Affine& w2s, DrawSink& sink, DrawScratch& b, const World& w) {
    if (!r.sprite || r.color.a <= 0) return;
    // The vertices go through w2s alone, without localToWorld, so they have to arrive in world
    // space.
    r.deformedVertices(b.mesh, b.uv);
    const int cols = std::max(1, r.columns), rows = std::max(1, r.rows);
    // A grid of 2 x 3 cells needs 3 * 4 = 12 vertices. With fewer, the indices built below would
    // point past the end.
    if (b.mesh.size() != static_cast<size_t>((cols + 1) * (rows + 1))) return;
    for (size_t i = 0; i < b.mesh.size(); ++i) {
        const Vec3 p = w2s.apply({b.mesh[i].x, b.mesh[i].y, 0});
        b.verts.push_back({{p.x, p.y}, b.uv[i], r.color});
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            // With 2 columns a row holds 3 vertices, so cell (1, 1) has corners 4, 5, 7 and 8 and
            // gives triangles 4, 5, 8 and 4, 8, 7.
            const int i0 = y * (cols + 1) + x, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
            for (int k : {i0, i1, i3, i0, i3, i2}) b.idx.push_back(k);
        }
    emit(sink, r.sprite, b, w, maskOf(r, w), &r);
}

void drawParticles(const ParticleSystem& ps, const Affine& w2s, DrawSink& sink, DrawScratch& b, const World& w) {
    if (ps.particles().empty()) return;
    const Sprite* s = ps.sprite ? ps.sprite : dotSprite();
    // The longer side is scaled to the particle's size: a 64 x 32 sprite gives aspect (1, 0.5).
    // The floor of 1 prevents a division by zero.
    const float big = static_cast<float>(std::max(1, std::max(s->width, s->height)));
    const Vec2 aspect{s->width / big, s->height / big};
    // World-space particles already hold world positions; applying the system's transform as well
    // would move them twice.
    const Affine m = ps.worldSpace ? w2s : w2s * ps.transform().localToWorld();
    for (const ParticleSystem::Particle& p : ps.particles()) {
        // A particle without a lifetime takes the end size and colour.
        const float t = p.life > 0 ? clamp01(p.age / p.life) : 1.0f;
        const float size = lerp(ps.startSize, ps.endSize, t);
        Color c = lerp(ps.startColor, ps.endColor, t);
        if (c.a <= 0 || size <= 0) continue;
        const float a = p.rot * kDegToRad, ca = std::cos(a), sa = std::sin(a);
        // Half extents along the particle's own rotated axes. Size 2 with aspect (1, 0.5), turned
        // 90 degrees, gives hx = (0, 1) and hy = (-0.5, 0).
        const Vec2 hx = Vec2{ca, sa} * (size * aspect.x * 0.5f), hy = Vec2{-sa, ca} * (size * aspect.y * 0.5f);
        const int base = static_cast<int>(b.verts.size());
        const Vec2 corners[4] = {p.pos - hx - hy, p.pos + hx - hy, p.pos + hx + hy, p.pos - hx + hy};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) b.verts.push_back(vert(m, corners[k], uvs[k], c));
        for (int k : {0, 1, 2, 0, 2, 3}) b.idx.push_back(base + k);
    }
    emit(sink, s, b, w);
}

// A point on the rect's edge in direction `a` (radians) from its centre.
Vec2 edgePoint(Vec2 centre, Vec2 half, float a) {
    const float c = std::cos(a), s = std::sin(a);
    // The ray leaves through whichever side it meets first, hence the smaller distance. With half
    // = (2, 1) at 45 degrees the distances are 2.83 and 1.41, and the point lies (1, 1) from the
    // centre. A near-zero component is skipped to avoid dividing by it; sine and cosine cannot
    // both be near zero.
    float t = 1e30f;
    if (std::fabs(c) > 1e-6f) t = std::min(t, half.x / std::fabs(c));
    if (std::fabs(s) > 1e-6f) t = std::min(t, half.y / std::fabs(s));
    return centre + Vec2{c, s} * t;
}

void drawImage(const Image& img, const RectTransform& rt, const Affine& m, DrawSink& sink, DrawScratch& b, const World& w) {
    if (img.color.a <= 0) return;
    Vec2 lo = rt.localRectMin(), size = rt.rectSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (img.preserveAspect && img.sprite && img.sprite->width > 0 && img.sprite->height > 0) {
        const float sa = static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
        Vec2 fit = size;
        // Shrinks one axis and centres the result: a square sprite in a 200 x 100 rect becomes 100
        // x 100, moved 50 to the right.
        if (size.x / size.y > sa) fit.x = size.y * sa;
        else fit.y = size.x / sa;
        lo = lo + (size - fit) * 0.5f;
        size = fit;
    }
    const Vec2 hi = lo + size;
    const float amount = img.filled ? clamp01(img.fillAmount) : 1.0f;
    if (amount <= 0) return;
    // Taking coordinates from the position in the full rect makes a partial fill cut the picture
    // off instead of squeezing it.
    auto uvAt = [&](Vec2 p) { return Vec2{(p.x - lo.x) / size.x, 1 - (p.y - lo.y) / size.y}; };
    if (amount >= 1) {
        quad(b.verts, b.idx, m, lo, hi, {0, 1}, {1, 0}, img.color);
    } else if (img.fillMethod == FillMethod::Horizontal) {
        Vec2 a = lo, z = hi;
        // Origin 1 grows from the right edge, other values from the left. A width of 200 at amount
        // 0.25 keeps the 50 units next to that edge.
        if (img.fillOrigin == 1) a.x = hi.x - size.x * amount;
        else z.x = lo.x + size.x * amount;
        quad(b.verts, b.idx, m, a, z, uvAt(a), uvAt(z), img.color);
    } else if (img.fillMethod == FillMethod::Vertical) {
        Vec2 a = lo, z = hi;
        if (img.fillOrigin == 1) a.y = hi.y - size.y * amount;
        else z.y = lo.y + size.y * amount;
        quad(b.verts, b.idx, m, a, z, uvAt(a), uvAt(z), img.color);
    } else {
        // Radial: a fan from the centre, with a vertex at every corner the
        // sweep passes so the edges stay straight.
        const Vec2 centre = lo + size * 0.5f, half = size * 0.5f;
        // Angles for origins 0 to 3: bottom, right, top, left. With y pointing up, a clockwise
        // fill runs towards smaller angles.
        static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
        const float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
        const float dir = img.fillClockwise ? -1.0f : 1.0f;
        const float sweep = amount * 2 * kPi;
        float cornerAng[4];
        for (int k = 0; k < 4; ++k) {
            const float ca = std::atan2((k & 2) ? half.y : -half.y, (k & 1) ? half.x : -half.x);
            float rel = (ca - start) * dir;  // how far along the sweep the corner lies
            // fmod keeps the sign, so negative results are lifted into one turn. For a square
            // filled clockwise from the bottom, the bottom-right corner gives -45 and becomes 315
            // degrees; the four sort to 45, 135, 225 and 315.
            rel = std::fmod(rel, 2 * kPi);
            if (rel < 0) rel += 2 * kPi;
            cornerAng[k] = rel;
        }
        std::sort(cornerAng, cornerAng + 4);
        const int base = static_cast<int>(b.verts.size());
        b.verts.push_back(vert(m, centre, uvAt(centre), img.color));
        auto add = [&](float rel) {
            const Vec2 p = edgePoint(centre, half, start + dir * rel);
            b.verts.push_back(vert(m, p, uvAt(p), img.color));
        };
        add(0);
        // Corners at the start or beyond the sweep are left out. For that square, amount 0.5
        // sweeps 180 degrees and adds the corners at 45 and 135: with the centre and both ends, 5
        // vertices and 3 triangles.
        for (float c : cornerAng)
            if (c > 1e-5f && c < sweep) add(c);
        add(sweep);
        const int n = static_cast<int>(b.verts.size()) - base;
        for (int k = 1; k + 1 < n; ++k) {
            b.idx.push_back(base);
            b.idx.push_back(base + k);
            b.idx.push_back(base + k + 1);
        }
    }
    emit(sink, img.sprite, b, w);
}

// `m` maps this object's local space to the screen. Its own elements go out before its children,
// which therefore cover them. Without a RectTransform it draws nothing itself, but its children
// are still visited.
void drawUI(GameObject& g, const Affine& m, DrawSink& sink, DrawScratch& b, const World& w) {
    RectTransform* rt = g.GetComponent<RectTransform>();
    for (auto& c : g.components()) {
        if (!c->enabled() || !rt) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) {
            drawImage(*img, *rt, m, sink, b, w);
        } else if (auto* t = dynamic_cast<Text*>(c.get())) {
            if (!t->text.empty() && t->color.a > 0) sink.text(*t, m, rt->localRectMin(), rt->rectSize());
        }
    }
    for (auto& chp : g.children()) {
        GameObject& ch = *chp;
        if (!ch.activeSelf() || ch.destroyPending()) continue;
        // A disabled nested canvas hides its subtree; an enabled one is drawn in place, since
        // collectCanvasesIn stopped at the outer canvas.
        if (Canvas* nested = canvasOn(ch); nested && !nested->enabled()) continue;
        drawUI(ch, m * ch.transform().localMatrix(), sink, b, w);
    }
}

}  // namespace

void collectWorldDraws(World& world, std::vector<WorldDraw>& out) {
    out.clear();
    // The index runs on across both roots, so at equal order and z persistent objects are drawn
    // over those of the scene.
    int index = 0;
    if (Scene* s = world.activeScene()) collect(s->root(), out, index);
    collect(world.persistentRoot(), out, index);
    sortWorldDraws(out);
}

void collectCanvases(World& world, std::vector<Canvas*>& out) {
    std::vector<std::pair<Canvas*, int>> found;
    int index = 0;
    if (Scene* s = world.activeScene()) collectCanvasesIn(s->root(), found, index);
    collectCanvasesIn(world.persistentRoot(), found, index);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const int ra = a.first->drawRank(), rb = b.first->drawRank();
        if (ra != rb) return ra < rb;
        return a.second < b.second;
    });
    out.clear();
    for (auto& [c, i] : found) out.push_back(c);
}

// Puts the camera's position at the view centre; its rotation and scale play no part. With 100
// pixels per unit, camera x 2 and centre x 400, the offset is 200, and world x 3 lands at 500.
// `out` is left untouched without a camera.
bool worldToScreen(World& world, Affine& out) {
    const Camera* cam = world.mainCamera();
    if (!cam) return false;
    const float ppu = cam->pixelsPerUnit();
    const Vec3 c = cam->transform().position();
    out = Affine{};
    out.m[0][0] = out.m[1][1] = out.m[2][2] = ppu;
    const Vec2 m = cam->viewCentre();
    out.t = {m.x - c.x * ppu, m.y - c.y * ppu, 0};
    return true;
}

namespace {

void drawWorld(const std::vector<WorldDraw>& draws, const Affine& w2s, DrawSink& sink, DrawScratch& b, const World& world) {
    for (const WorldDraw& d : draws) {
        switch (d.kind) {
            case WorldDraw::Sprite: drawSprite(*static_cast<SpriteRenderer*>(d.comp), w2s, sink, b, world); break;
            case WorldDraw::Skinned: drawSkinned(*static_cast<SkinnedSprite*>(d.comp), w2s, sink, b, world); break;
            case WorldDraw::Particles: drawParticles(*static_cast<ParticleSystem*>(d.comp), w2s, sink, b, world); break;
        }
    }
}

}  // namespace

// Looks at the active state of `root` and below, not of its parents. It overwrites b.draws, which
// drawFrame iterates while it draws, so a sink that calls this during a frame needs a scratch of
// its own.
void drawObjects(World& world, GameObject& root, const Affine& w2s, DrawSink& sink, DrawScratch& b) {
    b.draws.clear();
    int index = 0;
    collect(root, b.draws, index);
    sortWorldDraws(b.draws);
    drawWorld(b.draws, w2s, sink, b, world);
}

void drawFrame(World& world, DrawSink& sink, DrawScratch& b) {
    // Layout comes first because the canvas transforms and rects are read further down.
    UILayout::ensure(world, true);
    const Camera* cam = world.mainCamera();
    sink.clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    Affine w2s;
    // Without a main camera the world is skipped, but the canvases are still drawn, on black.
    if (worldToScreen(world, w2s)) {
        collectWorldDraws(world, b.draws);
        drawWorld(b.draws, w2s, sink, b, world);
    }
    collectCanvases(world, b.canvases);
    for (Canvas* c : b.canvases) {
        Affine m;
        if (!UILayout::canvasToScreen(*c, m)) continue;
        drawUI(c->gameObject(), m, sink, b, world);
    }
}

}  // namespace cb

#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sorting.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

Collider2D::~Collider2D() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider2D::OnEnable() { world().physics().addCollider(*this); }
void Collider2D::OnDisable() {
    if (physics_) physics_->removeCollider(*this);
}
void Collider2D::OnDestroy() {
    if (physics_) physics_->removeCollider(*this);
}

bool Collider2D::overlapPoint(Vec2 world) const {
    const Affine inv = transform().worldToLocal();
    const Vec3 local = inv.apply(Vec3(world, transform().position().z));
    return containsLocal(Vec2{local.x, local.y} - offset);
}

bool Collider2D::hitTest(Vec2 screen, World& world) const {
    const Camera* cam = world.mainCamera();
    if (!cam) return false;
    const Vec3 w = cam->screenToWorld(screen);
    return overlapPoint({w.x, w.y});
}

float Collider2D::screenSpan(World& world) const {
    const Camera* cam = world.mainCamera();
    if (!cam) return 0;
    const Affine toWorld = transform().localToWorld();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 p : localOutline()) {
        const Vec2 s = cam->worldToScreen(toWorld.apply({p.x, p.y, 0}));
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return hi.x < lo.x ? 0.0f : std::min(hi.x - lo.x, hi.y - lo.y);
}

PickOrder Collider2D::pickOrder() const {
    PickOrder o;
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<const SortingSource*>(c.get())) {
            o.sortingOrder = s->sortingOrder();
            break;
        }
    o.z = transform().position().z;
    return o;
}

bool BoxCollider2D::containsLocal(Vec2 p) const {
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

std::vector<Vec2> BoxCollider2D::localOutline() const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    return {offset + Vec2{-hx, -hy}, offset + Vec2{hx, -hy}, offset + Vec2{hx, hy}, offset + Vec2{-hx, hy}};
}

bool CircleCollider2D::containsLocal(Vec2 p) const { return p.x * p.x + p.y * p.y <= radius * radius; }

std::vector<Vec2> CircleCollider2D::localOutline() const {
    std::vector<Vec2> out;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 2 * kPi / 16;
        out.push_back(offset + Vec2{std::cos(a) * radius, std::sin(a) * radius});
    }
    return out;
}

std::vector<Vec2> PolygonCollider2D::localOutline() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(p + offset);
    return out;
}

bool PolygonCollider2D::containsLocal(Vec2 p) const {
    bool inside = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void Collider2D::describe(TypeBuilder<Collider2D>& t) {
    t.field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
}

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size);
}

void CircleCollider2D::describe(TypeBuilder<CircleCollider2D>& t) {
    t.field("radius", &CircleCollider2D::radius);
}

void PolygonCollider2D::describe(TypeBuilder<PolygonCollider2D>& t) {
    t.field("points", &PolygonCollider2D::points);
}

}  // namespace cb

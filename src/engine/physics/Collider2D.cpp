/*
 * Connects a collider to the physics world and to pointer picking. Enabling registers it, and
 * disabling or destroying takes it out. Pointer tests go from screen to world to local space,
 * where the concrete shape answers.
 */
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
    // physics_ is null once removed, so whichever of disable, destroy and destructor comes later
    // does nothing.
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
    // The object's own z is used, so the point lies in its plane before the inverse is applied.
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
    // An empty outline leaves lo and hi at their starting values, which gives 0.
    return hi.x < lo.x ? 0.0f : std::min(hi.x - lo.x, hi.y - lo.y);
}

PickOrder Collider2D::pickOrder() const {
    PickOrder o;
    // The first sorting source on the object decides; without one the order stays 0.
    for (auto& c : gameObject().components())
        if (auto* s = dynamic_cast<const SortingSource*>(c.get())) {
            o.sortingOrder = s->sortingOrder();
            break;
        }
    o.z = transform().position().z;
    return o;
}

void Collider2D::describe(TypeBuilder<Collider2D>& t) {
    t.field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
}

}  // namespace cb

/*
 * Works out world values by walking up the visible parents, and turns world values back into local
 * ones for storage. setParent ties these together: it reads the world values, moves the object to
 * its new owner, has the World wake or silence it, then writes local values that restore what it
 * read.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace cb {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    // The scene's hidden root is not a parent anyone can see.
    if (!p || !p->parent()) return nullptr;
    return &p->transform();
}

Affine Transform::localToWorld() const {
    Affine m = localMatrix();
    // Each parent's matrix goes on the left, so a point passes through the nearest parent first
    // and the outermost last.
    for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const { return localToWorld().t; }

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->worldToLocal().apply(world) : world;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* p = parent(); p; p = p->parent()) e += p->localEuler_;
    return e;
}

void Transform::setEulerAngles(Vec3 world) {
    const Transform* p = parent();
    // With parents adding up to 30 degrees, a world angle of 90 is stored as 60.
    localEuler_ = p ? world - p->eulerAngles() : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s = scaleEach(s, p->localScale_);
    return s;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    GameObject& me = owner_;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (!target) {
        // Null parent: the top level of the object's scene (its hidden root).
        target = me.parent();
        while (target && target->parent()) target = target->parent();
    }
    if (!target || target == me.parent()) {
        if (target && target == me.parent()) return;
    }
    for (GameObject* a = target; a; a = a->parent())
        if (a == &me) return;  // would make a cycle
    // Must be read before the move, while the old parents still apply.
    const Vec3 wp = position();
    const Vec3 we = eulerAngles();
    const Vec3 ws = lossyScale();
    GameObject* old = me.parent();
    if (!old || !target) return;
    // Whether an object is active depends on its parents too, so it is compared across the move.
    const bool wasActive = me.activeInHierarchy();
    auto owned = old->detachChild(&me);
    target->attachChild(std::move(owned));
    const bool nowActive = me.activeInHierarchy();
    if (World* w = me.liveWorld(); w && wasActive != nowActive) {
        if (nowActive) w->activate(me);
        else w->deactivate(me);
    }
    if (keepWorld) {
        setPosition(wp);
        setEulerAngles(we);
        const Transform* p = parent();
        const Vec3 ps = p ? p->lossyScale() : Vec3::one();
        // World scale 2 under a parent scale of 4 becomes 0.5. Under a parent scale of 0 the world
        // value is stored unchanged.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
}

}  // namespace cb

#pragma once
// Position, rotation (Euler degrees) and scale of a GameObject, relative to its
// parent. World values are derived on demand: scenes are small and a cached
// matrix would have to be invalidated on every tween step anyway.
#include "engine/core/Math.h"

namespace cb {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalScale(float s) { localScale_ = {s, s, s}; }

    Affine localMatrix() const { return Affine::trs(localPosition_, localEuler_, localScale_); }
    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    /// World rotation as Euler degrees: the parents' angles added up. Exact for
    /// rotations about the screen normal, which is what 2D scenes use.
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    /// World scale, per axis (ignores shear from rotated non-uniform parents).
    Vec3 lossyScale() const;

    /// Re-parents the owner. With keepWorld the object stays where it is on screen.
    void setParent(Transform* newParent, bool keepWorld = true);

    Vec3 transformPoint(Vec3 local) const { return localToWorld().apply(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().apply(world); }

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace cb

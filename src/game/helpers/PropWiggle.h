#pragma once
// A thing of the room (clock, jar, plant, window, bunting...) that answers a
// tap with a short motion and a small sound. It takes presses only where no
// station target lies (a background target), changes nothing but its own
// pose, and always ends exactly where the scene put it.
//
//   wiggle - rocks about its centre, dying away;
//   bounce - hops and squashes on its base;
//   swing  - swings about its object's origin (put the origin at the hook or
//            nail and the picture in a child below it).
// A tap while it moves starts the motion again from where it stands.
#include "engine/core/Math.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace cb {
struct AudioClip;
class AudioSource;
}  // namespace cb

class PropWiggle : public cb::Component, public cb::PointerTarget {
public:
    static void describe(cb::TypeBuilder<PropWiggle>& t);

    enum class Kind { Wiggle, Bounce, Swing };

    Kind kind = Kind::Wiggle;
    const cb::AudioClip* sound = nullptr;
    cb::AudioSource* audio = nullptr;  // who plays `sound`
    float amount = 0;                  // degrees (wiggle, swing) or units (bounce); 0: the kind's own
    float duration = 0;                // seconds; 0: the kind's own

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown() override;

    bool hitTest(cb::Vec2 screen, cb::World& world) const override;
    cb::PickOrder pickOrder() const override;
    bool pressable() const override { return enabled(); }
    bool backgroundLayer() const override { return true; }

    bool moving() const { return motion_.active(); }

private:
    struct Pose {
        cb::Vec3 position, euler, scale;
    };
    Pose poseAt(float t) const;
    void apply(float t);
    void toRest();

    Pose rest_{};
    Pose carried_{};  // how far from rest a retap caught it; fades out early on
    float phase_ = 0;
    cb::Tween motion_;
};

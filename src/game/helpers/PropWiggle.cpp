/*
 * Plays a short, fading motion when an object is pressed, then returns it to the local pose stored
 * in Awake. A press starts a linear tween from 0 to 1, and each step goes through apply, which
 * records the phase and writes the pose that poseAt computes for it. A press during a motion
 * measures the current offset from rest and blends it into the new run. Completion, and disabling
 * in mid-motion, go through toRest. Hit testing walks the object's sprites and those of its
 * children.
 */
#include "game/helpers/PropWiggle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;

float defaultAmount(PropWiggle::Kind k) {
    switch (k) {
        case PropWiggle::Kind::Wiggle: return 7;
        case PropWiggle::Kind::Bounce: return 0.18f;
        case PropWiggle::Kind::Swing: return 12;
    }
    return 0;
}
float defaultDuration(PropWiggle::Kind k) { return k == PropWiggle::Kind::Swing ? 1.2f : 0.6f; }

bool overAny(const cb::GameObject& g, cb::Vec2 world) {
    // An inactive object rules out its whole subtree, so hidden children cannot be hit.
    if (!g.activeSelf()) return false;
    for (auto& c : g.components())
        if (auto* r = dynamic_cast<const cb::SpriteRenderer*>(c.get());
            r && r->enabled() && r->gameObject().activeInHierarchy() && r->covers(world))
            return true;
    for (auto& ch : g.children())
        if (overAny(*ch, world)) return true;
    return false;
}
}  // namespace

// Taken once: if other code moves the object later, the next motion still starts from and ends at
// this pose.
void PropWiggle::Awake() { rest_ = {transform().localPosition(), transform().localEulerAngles(), transform().localScale()}; }

PropWiggle::Pose PropWiggle::poseAt(float t) const {
    const float a = amount != 0 ? amount : defaultAmount(kind);
    const float left = 1 - t;
    Pose p = rest_;
    switch (kind) {
        // Three full rocks, fading linearly. At t = 1/12 the sine is 1, so the default 7 degrees
        // gives 7 * 11/12, about 6.4.
        case Kind::Wiggle: p.euler.z += a * std::sin(kTwoPi * 3 * t) * left; break;
        case Kind::Swing: p.euler.z += a * std::sin(kTwoPi * 2.5f * t) * left * left; break;
        case Kind::Bounce: {
            // Two hops, the second lower: stretched on the way up, squashed on the way down.
            p.position.y += a * std::fabs(std::sin(kTwoPi * t)) * left;
            // At t = 1/8 the sine is 1 and squash is -0.0875, so x scales by 0.9125 and y by
            // 1.0875.
            const float squash = -0.1f * std::sin(kTwoPi * 2 * t) * left;
            p.scale.x *= 1 + squash;
            p.scale.y *= 1 - squash;
            break;
        }
    }
    // Where a retap caught it eases out over the first quarter, starting
    // gently, so nothing jumps.
    const float x = std::clamp(t / 0.25f, 0.0f, 1.0f);
    // Smoothstep turned round: carry is 1 at t = 0, 0.5 at t = 0.125 and 0 from t = 0.25 on.
    const float carry = 1 - x * x * (3 - 2 * x);
    if (carry > 0) {
        p.position = p.position + carried_.position * carry;
        p.euler = p.euler + carried_.euler * carry;
        p.scale = p.scale + carried_.scale * carry;
    }
    return p;
}

void PropWiggle::apply(float t) {
    phase_ = t;
    // The end uses the stored pose itself, so no rounding error from the sines stays behind.
    const Pose p = t >= 1 ? rest_ : poseAt(t);
    transform().setLocalPosition(p.position);
    transform().setLocalEulerAngles(p.euler);
    transform().setLocalScale(p.scale);
}

void PropWiggle::toRest() {
    motion_.kill();
    carried_ = {};
    apply(1);
}

void PropWiggle::OnDisable() {
    if (motion_.active()) toRest();
}

void PropWiggle::OnPointerDown() {
    if (motion_.active()) {
        // Must come before `phase_` and `carried_` are overwritten, since poseAt reads both; what
        // is left of an earlier offset is thereby carried on as well.
        const Pose now = poseAt(phase_);
        motion_.kill();
        carried_ = {now.position - rest_.position, now.euler - rest_.euler, now.scale - rest_.scale};
    } else {
        carried_ = {};
    }
    phase_ = 0;
    const float d = duration > 0 ? duration : defaultDuration(kind);
    motion_ = world()
                  .tweens()
                  .to(*this, [this] { return phase_; }, [this](float t) { apply(t); }, 1.0f, d)
                  .from(0.0f)
                  .ease(cb::Ease::Linear)
                  .onComplete([this] { toRest(); });
    if (audio && sound) audio->PlayOneShot(sound);
}

bool PropWiggle::hitTest(cb::Vec2 screen, cb::World& world) const {
    const cb::Camera* cam = world.mainCamera();
    if (!cam) return false;
    const cb::Vec3 w = cam->screenToWorld(screen);
    return overAny(gameObject(), {w.x, w.y});
}

cb::PickOrder PropWiggle::pickOrder() const {
    cb::PickOrder o;
    if (auto* r = gameObject().GetComponentInChildren<cb::SpriteRenderer>()) o.sortingOrder = r->sortingOrder();
    o.z = transform().position().z;
    return o;
}

void PropWiggle::describe(cb::TypeBuilder<PropWiggle>& t) {
    // These numbers must match the declaration order of Kind.
    t.addEnum("PropMotion", {{"Wiggle", 0}, {"Bounce", 1}, {"Swing", 2}});
    t.enumField("kind", &PropWiggle::kind, "PropMotion")
        .field("sound", &PropWiggle::sound)
        .field("audio", &PropWiggle::audio)
        .field("amount", &PropWiggle::amount)
        .field("duration", &PropWiggle::duration);
}

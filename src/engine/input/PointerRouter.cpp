/*
 * Turns each frame's finger events into one pointer and hands its press to a game object. A press
 * tries the topmost regular target, then the nearest one within assist reach, then the background
 * layer. The object found is held in pressed_ and gets the drag and release messages, while the
 * polling fields of Input are written alongside. In assist mode a script takes over from the real
 * finger, moving the pointer over several frames and releasing it at the end.
 */
#include "engine/input/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace cb {

namespace {
// a above b?
bool above(const PickOrder& a, int ia, const PickOrder& b, int ib) {
    if (a.ui != b.ui) return a.ui;
    // Canvas order settles UI targets and z is ignored for them. On a tie the higher hierarchy
    // index wins, so a child beats its parent and a later sibling an earlier one.
    if (a.ui) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        return ia > ib;
    }
    // Sorting order outranks depth: order 3 at z 5 is above order 2 at z -1.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.z != b.z) return a.z < b.z;
    return ia > ib;
}
}  // namespace

void PointerRouter::collect(GameObject& obj, bool background, std::vector<std::pair<PointerTarget*, int>>& out,
                            int& index) {
    // Returning here leaves out the whole subtree, so children of an inactive object are not
    // candidates.
    if (!obj.activeSelf() || obj.destroyPending()) return;
    for (auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* t = dynamic_cast<PointerTarget*>(c.get());
            t && t->pressable() && t->backgroundLayer() == background)
            out.emplace_back(t, index);
    }
    // Targets on one object share an index, and numbers rise depth first, parent before children.
    ++index;
    for (auto& ch : obj.children()) collect(*ch, background, out, index);
}

GameObject* PointerRouter::pick(Vec2 screen) { return pickLayer(screen, false); }
GameObject* PointerRouter::pickBackground(Vec2 screen) { return pickLayer(screen, true); }

GameObject* PointerRouter::pickLayer(Vec2 screen, bool background) {
    // No finger can touch beyond the screen's edge, so nothing there is pressed
    // (a bar still sliding in from below must not take a stray point).
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(world_.screenWidth) ||
        screen.y > static_cast<float>(world_.screenHeight))
        return nullptr;
    // The list is a reused buffer of raw pointers, refilled at every pick because targets may have
    // gone since the last one.
    candidates_.clear();
    int index = 0;
    if (Scene* s = world_.activeScene()) collect(s->root(), background, candidates_, index);
    // The index runs on from the scene, so a persistent object wins an otherwise equal tie.
    collect(world_.persistentRoot(), background, candidates_, index);
    PointerTarget* best = nullptr;
    int bestIndex = -1;
    PickOrder bestOrder;
    for (auto& [t, i] : candidates_) {
        if (!t->hitTest(screen, world_)) continue;
        const PickOrder o = t->pickOrder();
        if (!best || above(o, i, bestOrder, bestIndex)) {
            best = t;
            bestIndex = i;
            bestOrder = o;
        }
    }
    if (!best) return nullptr;
    // The cast holds because collect takes its targets from component lists only.
    return &dynamic_cast<Component*>(best)->gameObject();
}

// Rings of points around the press, nearest first: the first target a ring
// touches, within its own reach, takes it. A press costs this only when it
// lands on nothing.
GameObject* PointerRouter::pickNear(Vec2 screen) {
    if (assistReach <= 0) return nullptr;
    candidates_.clear();
    int index = 0;
    if (Scene* s = world_.activeScene()) collect(s->root(), false, candidates_, index);
    collect(world_.persistentRoot(), false, candidates_, index);
    float widest = assistReach;
    std::vector<float> reach(candidates_.size());
    for (size_t i = 0; i < candidates_.size(); ++i) {
        // With assistReach 30, a target spanning 200 pixels reaches 50, and one spanning 80 stays
        // at 30.
        reach[i] = std::max(assistReach, 0.25f * candidates_[i].first->screenSpan(world_));
        widest = std::max(widest, reach[i]);
    }
    constexpr int kRings = 12, kDirections = 24;
    const float w = static_cast<float>(world_.screenWidth), h = static_cast<float>(world_.screenHeight);
    for (int ring = 1; ring <= kRings; ++ring) {
        // Twelve equal steps: a widest reach of 60 tests radii 5, 10 and so on up to 60.
        const float r = widest * static_cast<float>(ring) / kRings;
        PointerTarget* best = nullptr;
        int bestIndex = -1;
        PickOrder bestOrder;
        for (int d = 0; d < kDirections; ++d) {
            const float a = static_cast<float>(d) * 2 * kPi / kDirections;
            const Vec2 p{screen.x + r * std::cos(a), screen.y + r * std::sin(a)};
            if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) continue;
            for (size_t i = 0; i < candidates_.size(); ++i) {
                auto [t, order] = candidates_[i];
                // The rings go out to the widest reach of all, so each target drops out once the
                // radius passes its own.
                if (r > reach[i] || !t->hitTest(p, world_)) continue;
                const PickOrder o = t->pickOrder();
                // Targets met on the same ring count as equally near, and the usual pick order
                // decides between them.
                if (!best || above(o, order, bestOrder, bestIndex)) {
                    best = t;
                    bestIndex = order;
                    bestOrder = o;
                }
            }
        }
        if (best) return &dynamic_cast<Component*>(best)->gameObject();
    }
    return nullptr;
}

// A handler may destroy the object or change its components, so the Ref is checked and the size
// read again before each call.
void PointerRouter::send(GameObject& obj, void (Component::*msg)()) {
    Ref<GameObject> keep(&obj);
    for (size_t i = 0; i < obj.components().size(); ++i) {
        if (!keep) return;
        Component* c = obj.components()[i].get();
        if (c->enabled() && c->alive()) (c->*msg)();
    }
}

void PointerRouter::press(Vec2 screen) {
    GameObject* o = pick(screen);
    if (!o) o = pickNear(screen);
    // Set before the background is tried: a press on a background target leaves it false, which
    // lets a later finger take over.
    onSomething_ = o != nullptr;
    if (!o) o = pickBackground(screen);
    pressed_ = Ref<GameObject>(o);
    if (!o) return;
    // Asked before the press lands: the station hides its hint as it takes it.
    AssistGesture plan;
    if (onSomething_ && assist) plan = assist(*o, screen);
    send(*o, &Component::OnPointerDown);
    startScript(std::move(plan));
}

void PointerRouter::startScript(AssistGesture plan) {
    // stepScript needs a path with a start and an end, so a shorter drag is treated as a plain
    // tap.
    if (plan.kind == AssistGesture::Kind::Drag && plan.path.size() < 2) plan.kind = AssistGesture::Kind::Tap;
    if (plan.kind == AssistGesture::Kind::Tap) return;
    script_ = plan.kind;
    scriptPlan_ = std::move(plan);
    // The floor also keeps stepScript from dividing by zero.
    scriptPlan_.seconds = std::max(scriptPlan_.seconds, 0.1f);
    scriptFinger_ = finger_;
    scriptLifted_ = false;
    scriptStart_ = world_.time();
}

void PointerRouter::stepScript() {
    Input& in = world_.input();
    const float t = static_cast<float>((world_.time() - scriptStart_) / scriptPlan_.seconds);
    if (script_ == AssistGesture::Kind::Drag) {
        // Along the path at an even pace over its whole length.
        const std::vector<Vec2>& path = scriptPlan_.path;
        float total = 0;
        for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
        // Distance still to walk. For the path (0,0), (30,0), (30,10) at t 0.9 it is 36 of 40: the
        // first leg uses 30, and the remaining 6 put the pointer at (30,6).
        float left = std::clamp(t, 0.0f, 1.0f) * total;
        // The end point stands if rounding leaves a little distance after the last leg.
        Vec2 at = path.back();
        for (size_t i = 1; i < path.size(); ++i) {
            const float len = (path[i] - path[i - 1]).length();
            if (left <= len) {
                at = len > 0 ? path[i - 1] + (path[i] - path[i - 1]) * (left / len) : path[i];
                break;
            }
            left -= len;
        }
        in.screen_ = at;
    }
    // Checked after the move, so a drag is released at the end of its path.
    if (t >= 1) endScript();
}

void PointerRouter::endScript() {
    Input& in = world_.input();
    // Cleared before the release, so assisting() is already false when OnPointerUp runs.
    script_ = AssistGesture::Kind::Tap;
    // The real finger, if still down, goes nowhere until it lifts.
    if (!scriptLifted_ && scriptFinger_ >= 0) swallowFinger_ = scriptFinger_;
    in.up_ = true;
    in.held_ = false;
    finger_ = -1;
    release();
}

void PointerRouter::release() {
    if (GameObject* o = pressed_.get()) {
        // Emptied before the message goes out, so handlers see no pressed object.
        pressed_ = {};
        send(*o, &Component::OnPointerUp);
    }
    pressed_ = {};
    onSomething_ = false;
}

void PointerRouter::update() {
    Input& in = world_.input();
    bool pressedThisFrame = false;
    for (const Input::FingerEvent& e : in.events()) {
        if (e.finger == swallowFinger_) {
            if (e.kind == Input::Kind::Up) swallowFinger_ = -1;
            continue;
        }
        if (assisting()) {
            // The tapping finger's own moves and lift don't end the gesture.
            if (e.finger == scriptFinger_ && !scriptLifted_) {
                // The lift is only noted; endScript then knows there is no finger left to swallow.
                if (e.kind == Input::Kind::Up) scriptLifted_ = true;
                continue;
            }
            if (e.kind == Input::Kind::Down) {
                // A new finger cuts a hold short but leaves a drag running. Either way it is
                // swallowed, so it starts no press of its own.
                if (script_ == AssistGesture::Kind::Hold) endScript();
                swallowFinger_ = e.finger;
            }
            continue;
        }
        switch (e.kind) {
            case Input::Kind::Down:
                if (finger_ < 0) {
                    finger_ = e.finger;
                    in.down_ = in.held_ = true;
                    in.screen_ = e.screen;
                    press(e.screen);
                    pressedThisFrame = true;
                } else if (!onSomething_ && pick(e.screen)) {
                    // The first finger rests on nothing: this one takes over.
                    otherFingers_.push_back(finger_);
                    // The new finger becomes the pointer and presses afresh, while the earlier one
                    // is kept among the others.
                    finger_ = e.finger;
                    in.down_ = in.held_ = true;
                    in.screen_ = e.screen;
                    press(e.screen);
                    pressedThisFrame = true;
                } else {
                    otherFingers_.push_back(e.finger);
                }
                break;
            case Input::Kind::Move:
                if (e.finger == finger_) in.screen_ = e.screen;
                break;
            case Input::Kind::Up:
                if (e.finger == finger_) {
                    in.screen_ = e.screen;
                    in.up_ = true;
                    in.held_ = false;
                    finger_ = -1;
                    release();
                } else {
                    std::erase(otherFingers_, e.finger);
                }
                break;
        }
    }
    // A script takes its first step the frame after its press, and the first OnPointerDrag waits
    // likewise. If the step ends the script, finger_ is -1 and no drag follows the release.
    if (assisting() && !pressedThisFrame) stepScript();
    if (finger_ >= 0 && !pressedThisFrame)
        if (GameObject* o = pressed_.get()) send(*o, &Component::OnPointerDrag);
}

}  // namespace cb

/*
 * Turns the frame's finger events into pointer messages for a single object at a time. update
 * follows the finger that acts as the pointer and writes the polled state into Input; a press
 * collects the pressable targets, hit-tests them and keeps the topmost one's object. That object
 * then gets the drag and release messages without further hit tests. Input::beginFrame must have
 * run first, as it supplies the events and resets the flags set here.
 */
#include "engine/input/PointerRouter.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace cb {

namespace {
// a above b?
bool above(const PickOrder& a, int ia, const PickOrder& b, int ib) {
    // Each key counts only when the earlier ones tie: among sprites, sorting order 5 beats 3
    // whatever their z, and at equal order z -1 beats z 0. UI compares canvas order and then
    // index, never z.
    if (a.ui != b.ui) return a.ui;
    if (a.ui) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder > b.canvasOrder;
        return ia > ib;
    }
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.z != b.z) return a.z < b.z;
    return ia > ib;
}
}  // namespace

void PointerRouter::collect(GameObject& obj, bool background, std::vector<std::pair<PointerTarget*, int>>& out,
                            int& index) {
    // Returning here leaves out the whole subtree, so children of an inactive object are not
    // pressable either.
    if (!obj.activeSelf() || obj.destroyPending()) return;
    for (auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* t = dynamic_cast<PointerTarget*>(c.get());
            t && t->pressable() && t->backgroundLayer() == background)
            out.emplace_back(t, index);
    }
    // Parents are numbered before their children and earlier siblings before later ones, so on a
    // full tie the deeper or later object wins. Targets on one object share a number, and the
    // first of them found wins.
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
    candidates_.clear();
    int index = 0;
    if (Scene* s = world_.activeScene()) collect(s->root(), background, candidates_, index);
    // The numbering runs on from the scene, so persistent objects win ties against scene objects.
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
    // PointerTarget is not itself a Component, so this casts across to the other base; it holds
    // because collect takes targets from component lists only.
    return &dynamic_cast<Component*>(best)->gameObject();
}

void PointerRouter::send(GameObject& obj, void (Component::*msg)()) {
    // A handler may destroy the object or change its component list, so the reference is checked
    // and the size read again at each step.
    Ref<GameObject> keep(&obj);
    for (size_t i = 0; i < obj.components().size(); ++i) {
        if (!keep) return;
        Component* c = obj.components()[i].get();
        if (c->enabled() && c->alive()) (c->*msg)();
    }
}

void PointerRouter::press(Vec2 screen) {
    GameObject* o = pick(screen);
    // Set before the background is tried: a press on a background target still counts as resting
    // on nothing, which lets a later finger take over.
    onSomething_ = o != nullptr;
    if (!o) o = pickBackground(screen);
    pressed_ = Ref<GameObject>(o);
    if (o) send(*o, &Component::OnPointerDown);
}

void PointerRouter::release() {
    if (GameObject* o = pressed_.get()) {
        // Cleared before the message goes out, so a handler that asks pressed() already sees no
        // press.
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
    // Sent once per frame even if the finger did not move, but not in the frame of the press. A
    // finger that goes down and up within one frame gives a press and a release with no drag.
    if (finger_ >= 0 && !pressedThisFrame)
        if (GameObject* o = pressed_.get()) send(*o, &Component::OnPointerDrag);
}

}  // namespace cb

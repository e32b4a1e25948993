#pragma once
// One pointer: the first finger down. While that finger rests on nothing
// pressable, a later finger that lands on something pressable takes over, so
// a hand holding the tablet's edge steals nothing. A press goes to the topmost
// pressable target under the pointer (UI first, then sprites by sorting order,
// then z, then hierarchy order); that object gets OnPointerDrag every frame
// while held and OnPointerUp at the release, wherever the pointer is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace cb {

class World;
class GameObject;
class Component;
class PointerTarget;

class PointerRouter {
public:
    explicit PointerRouter(World& w) : world_(w) {}
    /// Step 3 of the frame.
    void update();
    /// Topmost pressable object under a screen point (null when none, and off the screen).
    GameObject* pick(Vec2 screen);
    /// The object holding the current press, if any.
    GameObject* pressed() const { return pressed_.get(); }
    int pointerFinger() const { return finger_; }

private:
    void press(Vec2 screen);
    void release();
    void send(GameObject& obj, void (Component::*msg)());
    void collect(GameObject& obj, std::vector<std::pair<PointerTarget*, int>>& out, int& index);

    World& world_;
    int finger_ = -1;          // the pointer's finger, -1 when up
    bool onSomething_ = false; // the pointer's press landed on a target
    Ref<GameObject> pressed_;
    std::vector<int> otherFingers_;
    std::vector<std::pair<PointerTarget*, int>> candidates_;
};

}  // namespace cb

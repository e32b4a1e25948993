#pragma once
// One pointer: the first finger down. While that finger rests on nothing
// pressable, a later finger that lands on something pressable takes over, so
// a hand holding the tablet's edge steals nothing. A press goes to the topmost
// pressable target under the pointer (UI first, then sprites by sorting order,
// then z, then hierarchy order); that object gets OnPointerDrag every frame
// while held and OnPointerUp at the release, wherever the pointer is.
// Background targets are a layer of their own under all of that: they get a
// press only where nothing else would take it.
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
    /// Topmost pressable object under a screen point (null when none, and off
    /// the screen). Background targets are not counted.
    GameObject* pick(Vec2 screen);
    /// Topmost background target under a screen point.
    GameObject* pickBackground(Vec2 screen);
    /// The object holding the current press, if any.
    GameObject* pressed() const { return pressed_.get(); }
    int pointerFinger() const { return finger_; }

private:
    void press(Vec2 screen);
    void release();
    void send(GameObject& obj, void (Component::*msg)());
    GameObject* pickLayer(Vec2 screen, bool background);
    void collect(GameObject& obj, bool background, std::vector<std::pair<PointerTarget*, int>>& out, int& index);

    World& world_;
    int finger_ = -1;          // the pointer's finger, -1 when up
    bool onSomething_ = false; // the pointer's press landed on a target
    Ref<GameObject> pressed_;
    std::vector<int> otherFingers_;
    std::vector<std::pair<PointerTarget*, int>> candidates_;
};

}  // namespace cb

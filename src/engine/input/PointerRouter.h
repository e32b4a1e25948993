#pragma once
// One pointer: the first finger down. While that finger rests on nothing
// pressable, a later finger that lands on something pressable takes over, so
// a hand holding the tablet's edge steals nothing. A press goes to the topmost
// pressable target under the pointer (UI first, then sprites by sorting order,
// then z, then hierarchy order); that object gets OnPointerDrag every frame
// while held and OnPointerUp at the release, wherever the pointer is.
// Background targets are a layer of their own under all of that: they get a
// press only where nothing else would take it.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace cb {

class World;
class GameObject;
class Component;
class PointerTarget;

/// Assist mode, for a child who cannot hold or drag: a tap on a target plays
/// out the gesture that target takes. The press stays down for a hold, or
/// travels along a path for a drag, as if the finger did it; the pointer's
/// polling says the same, so whatever reads it sees that gesture.
struct AssistGesture {
    enum class Kind { Tap, Hold, Drag };
    Kind kind = Kind::Tap;
    float seconds = 0;       // hold: how long it stays down; drag: one pass
    std::vector<Vec2> path;  // drag: screen pixels, from where the press went down
};

class PointerRouter {
public:
    explicit PointerRouter(World& w) : world_(w) {}

    /// Assist mode's two halves; both off by default. `assist` is asked at
    /// each press with the object that took it and where. A second tap while
    /// a hold plays lets it go (a pause); taps during a drag are let be.
    std::function<AssistGesture(GameObject& pressed, Vec2 screen)> assist;
    /// A press that lands on nothing counts for the nearest target within
    /// this many pixels of it, or a quarter of that target's own size if
    /// more: touch areas grow by half at least.
    float assistReach = 0;
    /// A gesture of assist mode is playing out.
    bool assisting() const { return script_ != AssistGesture::Kind::Tap; }
    /// Step 3 of the frame.
    void update();
    /// Topmost pressable object under a screen point (null when none, and off
    /// the screen). Background targets are not counted.
    GameObject* pick(Vec2 screen);
    /// Assist mode: the target whose grown touch area holds a screen point
    /// that no target's own area does (null when none or assist is off).
    GameObject* pickNear(Vec2 screen);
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
    void startScript(AssistGesture plan);
    void stepScript();
    void endScript();
    void collect(GameObject& obj, bool background, std::vector<std::pair<PointerTarget*, int>>& out, int& index);

    World& world_;
    int finger_ = -1;          // the pointer's finger, -1 when up
    bool onSomething_ = false; // the pointer's press landed on a target
    Ref<GameObject> pressed_;
    std::vector<int> otherFingers_;
    std::vector<std::pair<PointerTarget*, int>> candidates_;

    AssistGesture::Kind script_ = AssistGesture::Kind::Tap;
    int scriptFinger_ = -1;      // the finger that tapped
    bool scriptLifted_ = false;  // and has been lifted since
    double scriptStart_ = 0;
    AssistGesture scriptPlan_;
    int swallowFinger_ = -1;     // a finger whose events go nowhere until it lifts
};

}  // namespace cb

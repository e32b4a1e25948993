#pragma once
#include <functional>
#include <vector>

namespace cb {
class Camera;
class CanvasScaler;
class GameObject;
}  // namespace cb

namespace game {
/// What an adapter changed, as the scene had it: a screen that turns or
/// resizes gets its new band's layout from the scene's own values, never on
/// top of the band it leaves.
class LayoutMemo {
public:
    // Each takes the adapter's field, which must outlive the memo.
    void keepCamera(cb::Camera*& field);
    void keepScaler(cb::CanvasScaler*& field);
    void keepObject(cb::GameObject*& field);
    void restore() const;

private:
    std::vector<std::function<void()>> restores_;
};
}  // namespace game

#pragma once
// Lets a child swipe a list up and down and still tap what is in it. It sits
// on a see-through touch area laid over the list: a press that barely moves
// is a tap and goes to the topmost button under the finger; one that moves
// scrolls the list (its content's anchored y), which glides on a little
// after the finger lifts. The content never scrolls past its ends, whatever
// moves it (a tween included).
#include "engine/render/Button.h"
#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"

class ListScroller : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<ListScroller>& t);

    cb::RectTransform* Content = nullptr;
    /// Finger travel (canvas units) below which a press is a tap.
    float TapSlop = 24;
    /// A hand showing the swipe: shown while more of the list lies below and
    /// the child has not scrolled it yet; the first scroll puts it away.
    cb::GameObject* SwipeHint = nullptr;

    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    void AnimationUpdate(float dt) override;
    /// The child has scrolled the list (not counting taps or tweens).
    bool scrolledByChild() const { return scrolled_; }

    /// How far the content can scroll (content height minus the area's).
    float maxScroll() const;

private:
    float canvasUnitsPerPixel() const;
    cb::Button* buttonAt(cb::Vec2 screen) const;
    cb::Vec2 pressScreen_{};
    float pressY_ = 0;
    float lastY_ = 0;
    float velocity_ = 0;  // canvas units per second, after the finger lifts
    bool held_ = false;
    bool dragging_ = false;
    bool scrolled_ = false;
};

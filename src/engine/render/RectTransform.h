#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class Canvas;

class RectTransform final : public Component, public AnchoredTweenTarget {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Awake() override;

    Vec2 tweenAnchored() const override { return anchoredPosition; }
    void setTweenAnchored(Vec2 p) override { anchoredPosition = p; }

    /// The rect in its canvas's units: bottom-left corner and size, before the
    /// transform's own scale and rotation (origin at the canvas's bottom-left).
    /// This and screenCorners lay the UI out first, so they see changes made
    /// earlier in the frame.
    void canvasRect(Vec2& min, Vec2& size) const;
    /// The four corners on screen (pixels, origin bottom-left), scale and
    /// rotation applied: bottom-left, top-left, top-right, bottom-right.
    void screenCorners(Vec2 out[4]) const;
    /// The root canvas above (or on) this object, or null.
    Canvas* canvas() const;
    /// The rect in the object's own local space (origin at the pivot), as of the last layout.
    Vec2 localRectMin() const { return rectMin_; }
    Vec2 rectSize() const { return rectSize_; }

private:
    friend class UILayout;
    friend class Graphic;
    void prime();
    void cornersOnScreen(Vec2 out[4]) const;  // as of the last layout
    Vec2 rectMin_{-50, -50}, rectSize_{100, 100};
    Vec2 lastLocal_{};     // local x/y the last layout wrote
    bool primed_ = false;  // lastLocal_ is meaningful
};

}  // namespace cb

/*
 * Joins drawing colour, colour tweening and pointer picking in one base for UI elements. Tweens
 * write the same color field that scenes set.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class RectTransform;

/// Base of drawn UI elements; the object needs a RectTransform.
class Graphic : public Component, public ColorTweenTarget, public PointerTarget {
public:
    static void describe(TypeBuilder<Graphic>& t);

    Color color = Color::white();
    // Reported through pressable() only; hitTest() does not look at it, so a hit alone does not
    // mean the element takes presses.
    bool raycastTarget = true;

    Color tweenColor() const override { return color; }
    void setTweenColor(Color c) override { color = c; }
    bool hitTest(Vec2 screen, World& world) const override;
    float screenSpan(World& world) const override;
    PickOrder pickOrder() const override;
    bool pressable() const override { return raycastTarget; }
    RectTransform* rect() const;
};

}  // namespace cb

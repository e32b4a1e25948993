#pragma once
// What the tween engine can animate besides transforms. Render and UI
// components implement these; each is also a cb::Component, whose liveness
// the tween checks before touching it.
#include "engine/core/Math.h"

namespace cb {

class ColorTweenTarget {
public:
    virtual ~ColorTweenTarget() = default;
    virtual Color tweenColor() const = 0;
    virtual void setTweenColor(Color c) = 0;
};

class FillTweenTarget {
public:
    virtual ~FillTweenTarget() = default;
    virtual float tweenFill() const = 0;
    virtual void setTweenFill(float f) = 0;
};

class AnchoredTweenTarget {
public:
    virtual ~AnchoredTweenTarget() = default;
    virtual Vec2 tweenAnchored() const = 0;
    virtual void setTweenAnchored(Vec2 p) = 0;
};

}  // namespace cb

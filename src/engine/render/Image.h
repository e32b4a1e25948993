#pragma once
#include <string>

#include "engine/core/AssetTypes.h"
#include "engine/render/Graphic.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic, public FillTweenTarget {
public:
    static void describe(TypeBuilder<Image>& t);

    const Sprite* sprite = nullptr;  // null: a plain rectangle of `color`
    bool filled = false;  // draw only fillAmount of the picture
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    float fillAmount = 1;
    bool preserveAspect = false;

    float tweenFill() const override { return fillAmount; }
    void setTweenFill(float f) override { fillAmount = clamp01(f); }
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
};

}  // namespace cb

/*
 * Holds the scaling settings of a canvas. computeScale() reads them afresh and keeps no state, so
 * a changed field counts from the next call.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace cb {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler final : public Component {
public:
    static void describe(TypeBuilder<CanvasScaler>& t);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    // Values between blend the two; computeScale() clamps those outside 0 to 1.
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // for ConstantPixelSize

    float computeScale(int screenW, int screenH) const;
};

}  // namespace cb

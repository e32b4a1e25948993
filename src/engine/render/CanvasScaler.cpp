/*
 * Turns a screen size into the number of pixels per canvas unit, either fixed or relative to a
 * reference resolution. Sizes or factors that are not positive fall back to 1, so callers can
 * divide by the result.
 */
#include "engine/render/CanvasScaler.h"

#include <cmath>

#include "engine/scene/Registry.h"

namespace cb {

float CanvasScaler::computeScale(int screenW, int screenH) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
    const float lw = std::log2(static_cast<float>(screenW) / referenceResolution.x);
    const float lh = std::log2(static_cast<float>(screenH) / referenceResolution.y);
    // Mixing logarithms makes doubling and halving cancel out. With a 1920 x 1080 reference, a
    // 3840 x 1080 screen at match 0.5 mixes 1 and 0 into 0.5, a scale of about 1.41.
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
    t.addEnum("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    t.enumField("uiScaleMode", &CanvasScaler::uiScaleMode, "ScaleMode")
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace cb

#include "game/screen/ScreenAspect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace game {

float roundedAspect(int width, int height) {
    if (height <= 0) return 0;
    const double r = static_cast<double>(width) / static_cast<double>(height);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<float>(std::nearbyint(r * 100.0) / 100.0);
}

float roundedAspect(const cb::World& world) {
    const double h = world.viewHeight();
    if (!(h > 0)) return 0;
    return static_cast<float>(std::nearbyint(static_cast<double>(world.screenWidth) / h * 100.0) / 100.0);
}

float bandSize(float r) {
    if (r < 1.4f) return 4.7f;
    if (r <= 1.5f) return 4.2f;
    if (r <= 1.6f) return 4;
    if (r < 1.7f) return 3.8f;
    if (r < 1.8f) return 3.6f;
    if (r < 1.9f) return 3.5f;
    return 3.6f;
}

float widestHalfWidth(float bannerShare) {
    return bandSize(kWidestAspect) * kWidestAspect / (1 - std::clamp(bannerShare, 0.0f, 0.5f));
}

std::string aspectText(float r) {
    char buf[32];
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library has no floating-point to_chars; the
    // ratios are rounded to hundredths, which %g writes the same way.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(r));
    return buf;
#else
    auto res = std::to_chars(buf, buf + sizeof buf, r);
    return std::string(buf, res.ptr);
#endif
}

cb::Camera* liveCamera(cb::World& world, cb::Camera* kept) {
    return kept && kept->alive() ? kept : world.mainCamera();
}

}  // namespace game


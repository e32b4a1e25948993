/*
 * Tells tablets from phones by physical diagonal and shape, with the world overloads feeding the
 * device's figures to the plain ones.
 */
#include "game/screen/TabletDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/services/Services.h"

float TabletDetector::diagonalInches(int width, int height, float dpi) {
    if (!(dpi > 0)) return 0;  // unknown density: no size to speak of, not a tablet
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

bool TabletDetector::isTablet(int width, int height, float dpi) {
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    if (shortSide <= 0) return false;
    // Integer division drops the fraction, so the test holds exactly while the long side is under
    // twice the short: 2047 by 1024 gives 1 and passes, 2048 by 1024 gives 2 and fails.
    return diagonalInches(width, height, dpi) > 6.5f && longSide / shortSide < 2;
}

float TabletDetector::DeviceDiagonalSizeInInches(cb::World& world) {
    const cb::DeviceInfo* d = world.services().device;
    return d ? diagonalInches(d->screenWidth(), d->screenHeight(), d->dpi()) : 0;
}

bool TabletDetector::IsTablet(cb::World& world) {
    const cb::DeviceInfo* d = world.services().device;
    return d && isTablet(d->screenWidth(), d->screenHeight(), d->dpi());
}

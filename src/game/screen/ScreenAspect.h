#pragma once
// Screen adaptation: the camera's orthographic size (half the visible height)
// comes from the screen's aspect ratio, so a scene shows the same middle on
// every phone and tablet from 4:3 to beyond 2:1; a few named objects and
// canvas scalers are nudged for some ratios.
//
// The ratio is width / height rounded to two decimals, halves to even, and
// compared with the band limits as single-precision values, so 1.5, 1.6 and
// 1.7 land in the bands that start or end at them as written.
#include <string>

namespace cb {
class Camera;
class World;
}  // namespace cb

namespace game {
/// The rounded aspect ratio of a screen (0 for a screen of no height).
float roundedAspect(int width, int height);
/// The rounded aspect ratio of the view the world's main camera frames now
/// (the screen above the strip kept for the banner).
float roundedAspect(const cb::World& world);
/// The camera size of the band of rounded ratio `r` (the ordinary scenes' table).
float bandSize(float r);
/// The longest screen (width / height) whose view keeps the whole banner strip.
inline constexpr float kWidestAspect = 2.4f;
/// Half the width of the world seen on the widest screen with the strip kept
/// (the view above it widens as the strip grows): what is sent away ends
/// beyond it.
float widestHalfWidth(float bannerShare);
/// A ratio as the debug log writes it: shortest form ("1.33", "2.2").
std::string aspectText(float r);
/// `kept` while it lives, else the world's main camera now: an adapter's
/// camera goes when a scene it kept does.
cb::Camera* liveCamera(cb::World& world, cb::Camera* kept);
}  // namespace game


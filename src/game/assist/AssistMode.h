#pragma once
// Easy taps (assist mode), for a child who cannot hold for seconds or drag a
// tool along a path: a tap on what a hint points at plays out the gesture
// that hint shows (a hold runs to its end by itself, a second tap pauses it;
// a drag travels the hint's path), and a press near a target counts for it.
// It lives where presses are taken, the pointer router, and reads the hints:
// no station knows of it.
namespace cb { class World; }

namespace game {

/// The touch areas' least growth on every side, in millimetres on the
/// device's screen: every target becomes at least 12 mm across.
inline constexpr float kAssistReachMm = 6.0f;

/// Turns easy taps on or off for the world from the store ("AssistMode").
void applyAssistMode(cb::World& w);
bool assistModeOn(cb::World& w);
/// The reach in pixels for the world's device (its DPI).
float assistReachPixels(cb::World& w);

}  // namespace game

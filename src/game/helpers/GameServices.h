#pragma once
// Short ways for game components to reach the engine's services.
#include <string>

#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"

namespace game {

inline cb::World& W() { return cb::World::current(); }
inline cb::PrefsStore& Prefs() { return *W().services().store; }
inline cb::Ads& AdService() { return *W().services().ads; }
inline cb::Analytics& AnalyticsService() { return *W().services().analytics; }
inline cb::TweenManager& Tw() { return W().tweens(); }
/// Vibrates unless the player's "VibrationPref" says not to.
inline void Vibrate(int ms) { W().services().haptics().vibrate(ms); }

/// The hand-over every station and Retry button makes: name the next scene,
/// mark that a station has been played, and pass through the loading screen.
void HandOverTo(const std::string& scene);

}  // namespace game

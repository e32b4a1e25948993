#pragma once
// Base of the game's components: short ways to the services of the World
// their object runs in.
//
//   class OvenBake : public game::GameComponent { ... Tw().scale(Door->transform(), 1, 0.3f); ... };
//
// Each reaches the World through the component's object, so it is only valid
// while that object is in one of the World's scenes (from Awake on).
#include <string>

#include "engine/scene/Component.h"

namespace cb {
class PrefsStore;
class Ads;
class Analytics;
class TweenManager;
}  // namespace cb

namespace game {

class GameComponent : public cb::Component {
public:
    cb::PrefsStore& Prefs() const;
    cb::Ads& AdService() const;
    cb::Analytics& AnalyticsService() const;
    cb::TweenManager& Tw() const;
    /// Vibrates unless the player's "VibrationPref" says not to.
    void Vibrate(int ms) const;
    /// The hand-over every station and Retry button makes: name the next scene,
    /// mark that a station has been played, and pass through the loading screen.
    void HandOverTo(const std::string& scene) const;
};

/// The tweens of the World `obj` runs in, for helpers handed an object
/// rather than a component; `obj` must be in one of that World's scenes.
cb::TweenManager& tweensOf(const cb::GameObject& obj);

}  // namespace game

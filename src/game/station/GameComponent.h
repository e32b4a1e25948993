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
    /// Whether every binding its type registers as required is set. Checked
    /// once, at the first ask, with an error line for each one the scene left
    /// unset; a station without them does nothing rather than crash.
    bool bound() const;
    /// Asks now, as the station wakes, so those lines come at its start.
    void checkBindings() const { (void)bound(); }

private:
    mutable signed char bound_ = -1;  // not asked yet; then 0 or 1
};

/// The tweens of the World `obj` runs in, for helpers handed an object
/// rather than a component; `obj` must be in one of that World's scenes.
cb::TweenManager& tweensOf(const cb::GameObject& obj);

}  // namespace game

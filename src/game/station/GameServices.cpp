/*
 * Resolves each short way through the component's World at the moment of the call, so nothing is
 * cached but the result of the binding check. The store, ads and analytics pointers are
 * dereferenced directly and must be set before use.
 */
#include "game/station/GameServices.h"

#include <cassert>

#include "game/ProgressKeys.h"
#include "game/station/CrossScene.h"
#include "game/station/StationMotion.h"

namespace game {

cb::PrefsStore& GameComponent::Prefs() const { return *world().services().store; }
cb::Ads& GameComponent::AdService() const { return *world().services().ads; }
cb::Analytics& GameComponent::AnalyticsService() const { return *world().services().analytics; }
cb::TweenManager& GameComponent::Tw() const { return world().tweens(); }
void GameComponent::Vibrate(int ms) const { world().services().haptics().vibrate(ms); }

cb::TweenManager& tweensOf(const cb::GameObject& obj) {
    cb::World* w = obj.world();
    assert(w && "tweens reach a World only from an object of one of its scenes");
    return w->tweens();
}

bool GameComponent::bound() const {
    if (bound_ < 0) bound_ = bindingsPresent(*this) ? 1 : 0;
    return bound_ == 1;
}

void GameComponent::HandOverTo(const std::string& scene) const {
    // The target is named before the loading scene is requested, because that screen opens
    // whatever LoadScene holds.
    crossScene(world()).LoadScene = scene;
    Prefs().SetInt(game::keys::kFirstTime, 1);
    AdService().noteStationFinished();
    world().LoadScene("LoadingScene");
}

}  // namespace game

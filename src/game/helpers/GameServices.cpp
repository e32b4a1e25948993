/*
 * Records the next scene and the finished station first, and only then loads the loading screen.
 */
#include "game/helpers/GameServices.h"

#include "game/flow/SplashObj.h"

namespace game {

void HandOverTo(const std::string& scene) {
    SplashObj::LoadScene = scene;
    Prefs().SetInt("firsttime", 1);
    AdService().noteStationFinished();
    W().LoadScene("LoadingScene");
}

}  // namespace game

#include "game/flow/HomeBtn.h"

#include "game/flow/LevelMenager.h"
#include "game/flow/SplashObj.h"
#include "game/helpers/GameServices.h"

using namespace game;

void HomeBtn::SceneGo(const std::string& SceneName) {
    SetAnalytic();
    SplashObj::LoadScene = SceneName;
    W().LoadScene("LoadingScene");
}

void HomeBtn::SetAnalytic() {
    // Leaving the selection screen is not leaving a level.
    if (W().activeSceneName() == "Selection") return;
    const int level = LevelMenager::Instance ? LevelMenager::Instance->EventLevel()
                                             : Prefs().GetInt("VisibleLevels");
    LevelMenager::SendProgression(level, "Home");
}

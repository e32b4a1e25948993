/*
 * Reports a Home event for the level being left, then goes to LoadingScene. That screen reads its
 * destination from the run's LoadScene, so the name is stored before the load is requested.
 */
#include "game/flow/HomeBtn.h"

#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/flow/LevelMenager.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

using namespace game;

void HomeBtn::SceneGo(const std::string& SceneName) {
    SetAnalytic();
    crossScene(world()).LoadScene = SceneName;
    world().LoadScene("LoadingScene");
}

void HomeBtn::SetAnalytic() {
    // Leaving the selection screen is not leaving a level.
    if (world().activeSceneName() == "Selection") return;
    // With a manager, a cake chosen on the selection screen reports its table index plus one, so
    // index 2 gives Level_3; otherwise the stored level number is sent.
    const int level = crossScene(world()).Instance ? crossScene(world()).Instance->EventLevel()
                                             : Prefs().GetInt(game::keys::kVisibleLevels);
    LevelMenager::SendProgression(AnalyticsService(), level, "Home");
}

void HomeBtn::describe(cb::TypeBuilder<HomeBtn>& t) {
    t.sceneMethod("SceneGo", &HomeBtn::SceneGo).method("SetAnalytic", &HomeBtn::SetAnalytic);
}

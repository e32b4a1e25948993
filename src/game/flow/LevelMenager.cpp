#include "game/flow/LevelMenager.h"

#include "engine/core/Log.h"
#include "game/flow/SplashObj.h"
#include "game/helpers/GameServices.h"

using namespace cb;
using namespace game;

LevelMenager* LevelMenager::Instance = nullptr;
std::string LevelMenager::AfterBakeScene;

namespace {
// A level table shorter than six entries is a broken scene; reading past it
// would crash, so an entry that is not there reads as empty/0.
template <class T>
T entryAt(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}
}  // namespace

void LevelMenager::Start() {
    Instance = this;
    isLevelSelectFormSelection = false;
    if (!Prefs().HasKey("VisibleLevels")) {
        Prefs().SetInt("VisibleLevels", 1);
        Prefs().SetInt("Levels", 0);
    }
    LevelUi();
}

void LevelMenager::OnDestroy() {
    // The static must never point at a destroyed manager.
    if (Instance == this) Instance = nullptr;
}

void LevelMenager::LevelUi() {
    if (LevelText) LevelText->text = std::to_string(Prefs().GetInt("VisibleLevels"));
}

void LevelMenager::LevelIncrease() {
    EndGameAnalytic();
    Prefs().SetInt("VisibleLevels", Prefs().GetInt("VisibleLevels") + 1);
    const int levels = Prefs().GetInt("Levels");
    Prefs().SetInt("Levels", levels < 5 ? levels + 1 : 0);
    LevelUi();
}

void LevelMenager::PlayBtn() {
    isLevelSelectFormSelection = false;
    const int levels = Prefs().GetInt("Levels");
    AfterBakeScene = entryAt(AfterBakeScenes, levels);
    SplashObj::DollCake_Num = entryAt(DollCake_Nums, levels);
    SendProgression(Prefs().GetInt("VisibleLevels"), "Start");
    SplashObj::LoadScene = entryAt(SceneNames, levels);
    W().LoadScene("LoadingScene");
    log::debug(" level is" + std::to_string(levels));
}

int LevelMenager::EventLevel() const {
    return isLevelSelectFormSelection ? Prefs().GetInt("Levels") + 1 : Prefs().GetInt("VisibleLevels");
}

void LevelMenager::EndGameAnalytic() { SendProgression(EventLevel(), "Complete"); }
void LevelMenager::ReplayGameAnalytic() { SendProgression(EventLevel(), "Start"); }

void LevelMenager::SendProgression(int level, const std::string& action) {
    AnalyticsService().customEvent({"Progression", "Level_" + std::to_string(level), action});
}

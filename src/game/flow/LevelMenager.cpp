#include "game/flow/LevelMenager.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

namespace {
// A level table shorter than six entries is a broken scene; reading past it
// would crash, so an entry that is not there reads as empty/0.
template <class T>
T entryAt(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

// The same wrap that follows the last cake: 6 is 0 again, -1 is the last.
int intoTable(int levels) { return ((levels % LevelMenager::kLevelCount) + LevelMenager::kLevelCount) % LevelMenager::kLevelCount; }
}  // namespace

// One manager serves the run and is kept across scenes, so that stations
// without one of their own (and their home buttons) still reach it. A scene
// that brings its own (main menu, selection, decoration) hands over to the
// newcomer, which carries on with the cake being played: a cake chosen on the
// selection screen must still count as chosen there when its decoration
// scene finishes it.
void LevelMenager::Start() {
    LevelMenager*& Instance = crossScene(world()).Instance;
    bool chosenOnSelection = false;
    if (Instance && Instance != this) {
        chosenOnSelection = Instance->isLevelSelectFormSelection;
        if (Instance->gameObject().dontDestroyOnLoad())
            Destroy(&Instance->gameObject());
        else
            Destroy(Instance);
    }
    Instance = this;
    isLevelSelectFormSelection = chosenOnSelection;
    // Only a top-level object is kept whole; keeping a nested one would carry
    // its whole branch (a canvas, say) into every later scene.
    cb::GameObject* parent = gameObject().parent();
    if (parent && !parent->parent())
        world().DontDestroyOnLoad(gameObject());
    else
        cb::log::warning("LevelMenager on \"" + gameObject().path() + "\" is not a top-level object; it is not kept across scenes");
    if (!Prefs().HasKey(game::keys::kVisibleLevels)) {
        // Only what is missing: a lost level number must not cost the table index.
        cb::PrefsStore::Batch firstRun(Prefs());
        Prefs().SetIntIfMissing(game::keys::kVisibleLevels, 1);
        Prefs().SetIntIfMissing(game::keys::kLevels, 0);
    }
    if (Prefs().GetInt(game::keys::kVisibleLevels) < 1 && Prefs().HasKey(game::keys::kVisibleLevels)) {
        cb::log::warning("progress: \"VisibleLevels\" = " + std::to_string(Prefs().GetInt(game::keys::kVisibleLevels)) +
                         " is below the first level; using 1");
        Prefs().SetInt(game::keys::kVisibleLevels, 1);
    }
    LevelIndex();
    LevelUi();
}

void LevelMenager::OnDestroy() {
    // Other scenes must never reach a destroyed manager.
    LevelMenager*& Instance = crossScene(world()).Instance;
    if (Instance == this) Instance = nullptr;
}

void LevelMenager::LevelUi() {
    // The label belongs to the scene that brought this manager and goes with it.
    if (LevelText != labelSeen_) {
        labelSeen_ = LevelText;
        label_ = cb::Ref<cb::Text>(LevelText);
    }
    if (cb::Text* t = label_.get()) t->text = std::to_string(Prefs().GetInt(game::keys::kVisibleLevels));
}

int LevelMenager::LevelIndex() {
    const int stored = Prefs().GetInt(game::keys::kLevels);
    const int levels = intoTable(stored);
    if (levels != stored) {
        cb::log::warning("progress: \"Levels\" = " + std::to_string(stored) + " is outside the level table; using " +
                         std::to_string(levels));
        Prefs().SetInt(game::keys::kLevels, levels);
    }
    return levels;
}

void LevelMenager::LevelIncrease() {
    // The event, the level number and the table index of one finished cake
    // are saved together or not at all.
    cb::PrefsStore::Batch finished(Prefs());
    LevelIndex();
    EndGameAnalytic();
    Prefs().AddInt(game::keys::kVisibleLevels, 1);
    Prefs().AddInt(game::keys::kLevels, 1, kLevelCount);
    LevelUi();
}

void LevelMenager::PlayBtn() {
    isLevelSelectFormSelection = false;
    const int levels = LevelIndex();
    CrossScene& run = crossScene(world());
    run.AfterBakeScene = entryAt(AfterBakeScenes, levels);
    run.DollCake_Num = entryAt(DollCake_Nums, levels);
    SendProgression(AnalyticsService(), Prefs().GetInt(game::keys::kVisibleLevels), "Start");
    run.LoadScene = entryAt(SceneNames, levels);
    world().LoadScene("LoadingScene");
    log::debug(" level is" + std::to_string(levels));
}

int LevelMenager::EventLevel() const {
    return isLevelSelectFormSelection ? intoTable(Prefs().GetInt(game::keys::kLevels)) + 1 : Prefs().GetInt(game::keys::kVisibleLevels);
}

void LevelMenager::EndGameAnalytic() { SendProgression(AnalyticsService(), EventLevel(), "Complete"); }
void LevelMenager::ReplayGameAnalytic() { SendProgression(AnalyticsService(), EventLevel(), "Start"); }

void LevelMenager::SendProgression(cb::Analytics& analytics, int level, const std::string& action) {
    analytics.customEvent({"Progression", "Level_" + std::to_string(level), action});
}

void LevelMenager::describe(cb::TypeBuilder<LevelMenager>& t) {
    t.field("LevelText", &LevelMenager::LevelText)
        .sceneField("SceneNames", &LevelMenager::SceneNames)
        .sceneField("AfterBakeScenes", &LevelMenager::AfterBakeScenes)
        .field("DollCake_Nums", &LevelMenager::DollCake_Nums)
        .method("LevelUi", &LevelMenager::LevelUi)
        .method("LevelIncrease", &LevelMenager::LevelIncrease)
        .method("PlayBtn", &LevelMenager::PlayBtn)
        .method("EndGameAnalytic", &LevelMenager::EndGameAnalytic)
        .method("ReplayGameAnalytic", &LevelMenager::ReplayGameAnalytic);
}

/*
 * Runs the cake list. Start asks for the banner, opens the earned cakes and slides the list to the
 * position kept in the cross-scene state. BakeClick writes the chosen cake's scenes into that same
 * state before it loads the loading screen, so the choice outlives this screen. One index means
 * the same cake in the picture lists and the scene lists.
 */
#include "game/flow/SelectionObj.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/audio/BgSoundHandler.h"
#include "game/station/CrossScene.h"
#include "game/flow/LevelMenager.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void SelectionObj::Start() {
    ShowBanner();
    // The banner may still be loading when the screen opens; asking again is harmless.
    Invoke("ShowBanner", 1.0f);
    Invoke("ShowBanner", 2.0f);
    UnlockAllCake();
    if (CakeParent) Tw().anchoredY(*CakeParent, crossScene(world()).Cont_Pos, 0.5f);
}

void SelectionObj::ShowBanner() { AdService().showBanner(); }

// The two lists are checked separately, so they may differ in length or hold empty slots. Only the
// upper end is tested: i must not be negative.
void SelectionObj::open(int i) {
    if (i < static_cast<int>(AllCake.size()) && AllCake[static_cast<size_t>(i)])
        AllCake[static_cast<size_t>(i)]->SetActive(true);
    if (i < static_cast<int>(DrakCake.size()) && DrakCake[static_cast<size_t>(i)])
        DrakCake[static_cast<size_t>(i)]->SetActive(false);
}

void SelectionObj::UnlockAllCake() {
    const int count = static_cast<int>(AllCake.size());
    // Below 6 the bound is inclusive: "Levels" at 0 opens cake 0, and at 2 it opens cakes 0, 1 and
    // 2. From 6 on, every cake opens whatever "Levels" says.
    if (Prefs().GetInt(game::keys::kVisibleLevels) < 6) {
        // "Levels" is read on every pass; the list ends where the pictures do.
        for (int i = 0; i <= Prefs().GetInt(game::keys::kLevels) && i < count; ++i) open(i);
    } else {
        for (int i = 0; i < count; ++i) open(i);
    }
}

void SelectionObj::DollInt(int i) { crossScene(world()).DollCake_Num = i; }

void SelectionObj::Levelstart(int i) { LevelMenager::SendProgression(AnalyticsService(), i, "Start"); }

void SelectionObj::BakeClick(int i) {
    // A bad index leaves before anything is written, so the cross-scene state keeps its earlier
    // values.
    if (i < 0 || i >= static_cast<int>(SceneNames.size())) {
        log::error("Selection: no first scene for cake " + std::to_string(i));
        return;
    }
    CrossScene& run = crossScene(world());
    if (run.Instance) run.Instance->isLevelSelectFormSelection = true;
    // A cake without an entry here clears the value, so the scene of a cake chosen earlier does
    // not carry over.
    run.AfterBakeScene =
        i < static_cast<int>(AfterBakeScenes.size()) ? AfterBakeScenes[static_cast<size_t>(i)] : std::string();
    if (_BgSoundHandler) _BgSoundHandler->SoundPlay(i);
    run.LoadScene = SceneNames[static_cast<size_t>(i)];
    world().LoadScene("LoadingScene");
}

void SelectionObj::describe(cb::TypeBuilder<SelectionObj>& t) {
    t.field("CakeParent", &SelectionObj::CakeParent)
        .sceneField("SceneNames", &SelectionObj::SceneNames)
        .sceneField("AfterBakeScenes", &SelectionObj::AfterBakeScenes)
        .field("_BgSoundHandler", &SelectionObj::_BgSoundHandler)
        .field("AllCake", &SelectionObj::AllCake)
        .field("DrakCake", &SelectionObj::DrakCake)
        .method("ShowBanner", &SelectionObj::ShowBanner)
        .method("UnlockAllCake", &SelectionObj::UnlockAllCake)
        .method("DollInt", &SelectionObj::DollInt)
        .method("Levelstart", &SelectionObj::Levelstart)
        .method("BakeClick", &SelectionObj::BakeClick);
}

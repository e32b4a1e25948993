/*
 * Shared steps for ending a cake: Celebrate shows the result, BringInNextAndRetry brings the two
 * buttons, and each button has its own way out. FinishWithNext records the progress and goes on
 * through the level manager, while FinishWithRetry records none and hands over to the cake's first
 * scene.
 */
#include "game/helpers/CakeFinish.h"

#include "engine/core/Log.h"
#include "game/flow/LevelMenager.h"
#include "game/flow/SplashObj.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/StationMotion.h"

namespace game {

void Celebrate(cb::GameObject* confetti, cb::GameObject* homeButton, cb::AudioSource* finalSound) {
    show(confetti, true);
    show(homeButton, false);
    play(finalSound);
    AdService().showMrec();
}

void BringInNextAndRetry(cb::RectTransform* next, cb::RectTransform* retry, float anchoredY) {
    for (cb::RectTransform* b : {next, retry}) {
        // Either button may be null; the other still slides in.
        if (!b) continue;
        b->gameObject().SetActive(true);
        slideTo(b, anchoredY, 0.3f);
    }
}

void FinishWithNext(const std::string& station, const std::string& lockKey, float selectionPos) {
    AdService().hideMrec();
    LevelMenager* levels = LevelMenager::Instance;
    {
        // A killed game keeps the finished cake whole: level, index and lock.
        cb::PrefsStore::Batch finished(Prefs());
        // Without a level manager the level is not raised, but the lock still opens.
        if (levels) levels->LevelIncrease();
        if (!lockKey.empty()) Prefs().SetInt(lockKey, 1);
        else cb::log::error(station + ": no lock key to open");
    }
    SplashObj::Cont_Pos = selectionPos;
    if (levels) {
        // The return matters: falling through would also hand over to the main menu.
        levels->PlayBtn();
        return;
    }
    cb::log::error(station + ": no level manager in this scene; back to the main menu");
    HandOverTo("Mainmenu");
}

void FinishWithRetry(const std::string& station, const std::string& firstScene) {
    if (LevelMenager::Instance) LevelMenager::Instance->ReplayGameAnalytic();
    else cb::log::error(station + ": no level manager in this scene; the replay is not reported");
    AdService().hideMrec();
    HandOverTo(firstScene);
}

}  // namespace game

/*
 * Carries a finished cake from its celebration to the next scene, through free functions that
 * borrow the station's services. Celebrate shows the MREC and both ways out hide it again. Only
 * FinishWithNext moves progress on; FinishWithRetry leaves the counters alone.
 */
#include "game/flow/CakeFinish.h"

#include "engine/core/Log.h"
#include "game/station/CrossScene.h"
#include "game/flow/LevelMenager.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

namespace game {

void Celebrate(const GameComponent& station, cb::GameObject* confetti, cb::GameObject* homeButton,
               cb::AudioSource* finalSound) {
    show(confetti, true);
    show(homeButton, false);
    play(finalSound);
    station.AdService().showMrec();
}

void BringInNextAndRetry(cb::RectTransform* next, cb::RectTransform* retry, float anchoredY) {
    // Either button may be null; the other still comes in.
    for (cb::RectTransform* b : {next, retry}) {
        if (!b) continue;
        b->gameObject().SetActive(true);
        slideTo(b, anchoredY, 0.3f);
    }
}

void FinishWithNext(const GameComponent& station, const std::string& lockKey, float selectionPos) {
    const std::string name(station.typeName());
    station.AdService().hideMrec();
    CrossScene& run = crossScene(station.world());
    LevelMenager* levels = run.Instance;
    {
        // A killed game keeps the finished cake whole: level, index and lock.
        cb::PrefsStore::Batch finished(station.Prefs());
        // Must run before PlayBtn below, which reads the raised index: after index 5 it wraps to 0
        // and the first table entry is played. Its Complete event also needs the selection flag
        // that PlayBtn clears.
        if (levels) levels->LevelIncrease();
        if (!lockKey.empty()) station.Prefs().SetInt(lockKey, 1);
        else cb::log::error(name + ": no lock key to open");
    }
    run.Cont_Pos = selectionPos;
    if (levels) {
        levels->PlayBtn();
        return;
    }
    cb::log::error(name + ": no level manager in this scene; back to the main menu");
    station.HandOverTo("Mainmenu");
}

void FinishWithRetry(const GameComponent& station, const std::string& firstScene) {
    // Sends a second Start event for the same level number; a missing manager costs only this
    // event, and the replay goes ahead.
    if (LevelMenager* levels = crossScene(station.world()).Instance) levels->ReplayGameAnalytic();
    else cb::log::error(std::string(station.typeName()) + ": no level manager in this scene; the replay is not reported");
    station.AdService().hideMrec();
    station.HandOverTo(firstScene);
}

}  // namespace game

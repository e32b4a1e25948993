/*
 * Runs the doll cake's decoration and its ending. Start() settles what the cake earns and Entry()
 * slides in the first button; from there the click handlers play their change and bring in the
 * next button, until the packing scene is shown. CompleteScene() plays the ending, and Next or
 * Retry leaves. What the cake earns lives in the cross-scene dollEarned, so it outlasts a swap to
 * another decoration through DollBtnsClick(). leaving_ lets one way out of the scene through, and
 * finishing_ lets the ending start once.
 */
#include "game/doll/DollDecor.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/CrossScene.h"
#include "game/flow/CakeFinish.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

namespace {
void slideIn(RectTransform* button, float y, float seconds) {
    if (button) button->gameObject().SetActive(true);
    slideTo(button, y, seconds);
}
}  // namespace

void DollDecor::Start() {
    // A scene button swaps the decoration, not the cake being made: what the
    // cake earns is kept only across that swap.
    CrossScene& run = crossScene(world());
    const cb::Scene* here = gameObject().scene();
    // The earnings are kept only if this is the scene that the last scene button named. On any
    // other arrival, what an earlier cake left behind is dropped, and Next_Click() falls back on
    // this scene's own values.
    if (!here || here->name() != run.dollSwitchingTo) run.dollEarned.reset();
    // Cleared at once, so one button press vouches for one arrival; opening the same scene later
    // counts as a new cake.
    run.dollSwitchingTo.clear();
    // A second star press may come while a star is still growing; its size is
    // taken from the scene once, so no star is left half grown.
    for (GameObject* star : AllStars) starSize_.push_back(star ? star->transform().localScale() : Vec3{});
    // Comes after the sizes are taken, so StarWork() has one entry for each star slot even when
    // Entry() does not run. A null star has an entry too, which keeps the indices in step with
    // AllStars.
    if (!bound()) return;
    StartRoutine(Entry());
}

Routine DollDecor::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.5f);
    play(EnterSound);
    co_await Wait(0.5);

    slideIn(DollBtn, kStageButtonUp, 0.4f);
}

void DollDecor::DollBtn_Click() {
    if (!Doll) return;
    Doll->SetActive(true);
    play(MiddleIngreSound);
    // The next buttons wait for onComplete, so they appear when the doll has landed 0.4 seconds
    // later.
    Tw().localMoveY(Doll->transform(), 10.46f, 0.4f).ease(Ease::OutBounce).onComplete([this] {
        slideIn(DressBtn, kStageButtonUp, 0.4f);
        show(DollDressNext, true);
    });
}

void DollDecor::DessBtn_Click() {
    play(BtnClickSound);
    if (!DollDress) return;
    // BiggDow stays visible until the dress has fully faded in, so it is not taken away while the
    // dress is still half transparent.
    Tw().fade(*DollDress, 1, 0.5f).onComplete([this] {
        show(BiggDow, false);
        slideIn(DressStarsBtn, kStageButtonUp, 0.4f);
    });
}

// The way past the dress: it brings in the same button as DessBtn_Click(), but neither fades the
// dress in nor hides BiggDow.
void DollDecor::DollDressNext_Click() { slideIn(DressStarsBtn, kStageButtonUp, 0.4f); }

void DollDecor::DressStar_Click() {
    // A pass still running is stopped first, so two never work through the stars together and the
    // next button is brought in by the latest one.
    StopRoutine(starWork_);
    starWork_ = StartRoutine(StarWork());
}

Routine DollDecor::StarWork() {
    for (size_t i = 0; i < AllStars.size(); ++i) {
        GameObject* star = AllStars[i];
        if (star) {
            Scl = {starSize_[i].x, starSize_[i].y};
            Transform& t = star->transform();
            // Growth left from an earlier press is ended first, as it would go on writing the
            // scale that is set to zero here.
            Tw().kill(t);
            t.setLocalScale(Vec3{0, 0, 0});
            star->SetActive(true);
            Tw().scale(t, Vec3{Scl.x, Scl.y, 0}, 0.15f);
            play(CreamSound);
        }
        // Taken for a null star as well, so ten slots need one second. A star grows for 0.15
        // seconds, so it is still growing when the next one starts.
        co_await Wait(0.1);
    }
    co_await Wait(0.1);

    slideIn(BottomBallBtn, kStageButtonUp, 0.4f);
    show(BottomBallNext, true);
}

void DollDecor::BottomBall_Click() {
    StopRoutine(ballWork_);
    ballWork_ = StartRoutine(BallWork());
}

Routine DollDecor::BallWork() {
    for (GameObject* ball : AllBalls) {
        if (ball) {
            ball->SetActive(true);
            // The target is a fixed 2.0, so unlike the stars the balls need no stored size: a
            // repeated pass ends at the same scale.
            Tw().scale(ball->transform(), 2.0f, 0.25f);
            play(CreamSound);
        }
        co_await Wait(0.2);
    }
    co_await Wait(0.1);

    // After the last ball the packing scene opens by itself; BottomBallNext_Click() opens the same
    // one without waiting for the balls.
    dollNext_Click();
}

void DollDecor::BottomBallNext_Click() { show(PackingScene, true); }

void DollDecor::dollNext_Click() { show(PackingScene, true); }

void DollDecor::DollBtnsClick(const std::string& SceneName) {
    // Checked before leaving_ is set, so a button without a scene name does not block the other
    // ways out.
    if (SceneName.empty()) {
        log::error("DollDecor: a scene button names no scene");
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    // The celebration's MREC must not follow the child into another scene.
    if (finishing_) AdService().hideMrec();
    CrossScene& run = crossScene(world());
    // Written only while empty, so the first scene in a chain of swaps decides: going from A to B
    // to C keeps the Scene_Unlock and Cont_Pos of A.
    if (!run.dollEarned) run.dollEarned = CrossScene::DollEarned{Scene_Unlock, Cont_Pos};
    // Start() in the next scene compares this with its own scene's name to recognise the swap.
    run.dollSwitchingTo = SceneName;
    world().LoadScene(SceneName);
}

void DollDecor::CompleteScene() {
    // The packing finishes once; a second call would show a second MREC.
    if (finishing_ || !bound()) return;
    finishing_ = true;
    StartRoutine(OnComplete());
}

Routine DollDecor::OnComplete() {
    Tw().localMoveY(Plate->transform(), -2.7f, 0.3f);
    Tw().scale(Plate->transform(), 0.24f, 0.3f);
    // Outlasts the plate's move and shrink of 0.3 seconds, so the celebration begins with the cake
    // at rest.
    co_await Wait(0.5);

    Celebrate(*this, ConfettiPar, HomeBtn, FinalSound);
    co_await Wait(3.0);

    // The buttons come 3 seconds into the celebration, 3.5 seconds after CompleteScene() was
    // accepted.
    BringInNextAndRetry(NextBtn, RetryBtn, kEndButtonUp);
}

void DollDecor::Next_Click() {
    // A second tap before the loading screen opens must not raise the level twice.
    if (leaving_) return;
    leaving_ = true;
    CrossScene& run = crossScene(world());
    // Copied out before the reset below empties it. Without a swap there is nothing stored, and
    // this scene's own values are used.
    const CrossScene::DollEarned earned = run.dollEarned.value_or(CrossScene::DollEarned{Scene_Unlock, Cont_Pos});
    run.dollEarned.reset();
    FinishWithNext(*this, earned.lock, earned.listPos);
}

void DollDecor::Retry_Click() {
    if (leaving_) return;
    leaving_ = true;
    // dollEarned may stay set here: Start() has already cleared dollSwitchingTo, so the decoration
    // scene reached after the retry finds no matching name and drops it.
    FinishWithRetry(*this, "1.Dollpondant");
}

void DollDecor::describe(cb::TypeBuilder<DollDecor>& t) {
    t.required("Plate", &DollDecor::Plate)
        .field("Doll", &DollDecor::Doll)
        .field("AllStars", &DollDecor::AllStars)
        .field("AllBalls", &DollDecor::AllBalls)
        .field("DollDress", &DollDecor::DollDress)
        .field("BiggDow", &DollDecor::BiggDow)
        .field("DollBtn", &DollDecor::DollBtn)
        .field("DressBtn", &DollDecor::DressBtn)
        .field("DressStarsBtn", &DollDecor::DressStarsBtn)
        .field("BottomBallBtn", &DollDecor::BottomBallBtn)
        .field("DollDressNext", &DollDecor::DollDressNext)
        .field("BottomBallNext", &DollDecor::BottomBallNext)
        .field("ConfettiPar", &DollDecor::ConfettiPar)
        .field("HomeBtn", &DollDecor::HomeBtn)
        .field("RetryBtn", &DollDecor::RetryBtn)
        .field("NextBtn", &DollDecor::NextBtn)
        .field("EnterSound", &DollDecor::EnterSound)
        .field("BtnClickSound", &DollDecor::BtnClickSound)
        .field("CreamSound", &DollDecor::CreamSound)
        .field("MiddleIngreSound", &DollDecor::MiddleIngreSound)
        .field("FinalSound", &DollDecor::FinalSound)
        .field("Scene_Unlock", &DollDecor::Scene_Unlock)
        .field("Cont_Pos", &DollDecor::Cont_Pos)
        .required("PackingScene", &DollDecor::PackingScene)
        .method("DollBtn_Click", &DollDecor::DollBtn_Click)
        .method("DessBtn_Click", &DollDecor::DessBtn_Click)
        .method("DollDressNext_Click", &DollDecor::DollDressNext_Click)
        .method("DressStar_Click", &DollDecor::DressStar_Click)
        .method("BottomBall_Click", &DollDecor::BottomBall_Click)
        .method("BottomBallNext_Click", &DollDecor::BottomBallNext_Click)
        .method("dollNext_Click", &DollDecor::dollNext_Click)
        .sceneMethod("DollBtnsClick", &DollDecor::DollBtnsClick)
        .method("CompleteScene", &DollDecor::CompleteScene)
        .method("Next_Click", &DollDecor::Next_Click)
        .method("Retry_Click", &DollDecor::Retry_Click);
}

/*
 * Moves from bar to bar through separate entry points rather than one long routine: Entry raises
 * the cream bar, CreamNext the top cream bar, TopCreamWork ends in TopCreamNext, and
 * MiddleIngre_Click opens PackingScene. CompleteScene then starts the finish, after which
 * Next_Click and Retry_Click compete for one exit. The flags finishing_ and leaving_ are set once
 * and not cleared here, so the finish and the exit each happen once.
 */
#include "game/caramel/CaramelDecor.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/flow/CakeFinish.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

namespace {
// Turns a button's index into a list entry, or nullptr when it is out of range: with three
// entries, 2 gives the last, while 3 and -1 give nullptr. An empty slot in the list also comes
// back as nullptr, so callers need a single test.
template <class T>
T* entry(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

// Gives one dab its picture and grows it to full size. Empty slots are skipped, so a gap in a
// side's list costs only that dab.
void dress(SpriteRenderer* dab, const Sprite* pic, float seconds) {
    if (!dab) return;
    dab->sprite = pic;
    tweensOf(dab->gameObject()).scale(dab->transform(), 1.0f, seconds);
}
}  // namespace

void CaramelDecor::Start() {
    if (!bound()) return;
    StartRoutine(Entry());
}

Routine CaramelDecor::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.4f);
    play(EnterSound);
    co_await Wait(0.4);

    slideTo(CreamBar, kBarUp, 0.3f);
}

void CaramelDecor::CreamClick(int i) {
    play(BtnClickSound);
    Vibrate(10);
    GameObject* cream = entry(SpreadinsCreams, i);
    if (!cream) {
        log::error("CaramelDecor: no cream " + std::to_string(i));
        return;
    }
    // Creams shown by earlier clicks are left as they are; moving on is up to CreamNext.
    cream->SetActive(true);
}

void CaramelDecor::CreamNext() {
    show(TopCreamPanel, true);
    slideTo(TopCreamBar, kBarUp, 0.3f);
}

void CaramelDecor::TopCream_Click(int cakeNum) {
    Vibrate(10);
    play(BtnClickSound);
    StartRoutine(TopCreamWork(cakeNum));
}

Routine CaramelDecor::TopCreamWork(int cakeNum) {
    if (cakeNum == 0 || cakeNum == 1) {
        // Right side first, one pair every 0.2 s; the right side sets how many pairs.
        const Sprite* pic = cakeNum == 0 ? cream1 : cream2;
        // The wait sits inside the loop, so the time grows with the right side: four dabs take 0.8
        // s, and the next bar comes up after the further 1 s below. Left dabs beyond the right
        // side's length are not reached.
        for (size_t i = 0; i < RightSide.size(); ++i) {
            dress(RightSide[i], pic, 0.2f);
            if (i < LeftSide.size()) dress(LeftSide[i], pic, 0.25f);
            Vibrate(10);
            if (cakeNum == 0) play(CreamSound);
            co_await Wait(0.2);
        }
    } else if (cakeNum == 2 && cream3) {
        cream3->SetActive(true);
        Tw().scale(cream3->transform(), 1.0f, 0.3f);
        Tw().localMoveY(cream3->transform(), 2.59f, 0.3f).ease(Ease::OutBounce);
        Vibrate(10);
    }
    // Reached for every cakeNum, even one that matches no branch, so the station still moves on to
    // the ingredient bar.
    co_await Wait(1.0);
    TopCreamNext();
}

void CaramelDecor::TopCreamNext() {
    show(MiddleIngrePanel, true);
    slideTo(MiddleIngreBar, kBarUp, 0.3f);
}

void CaramelDecor::MiddleIngre_Click(int i) {
    // Needed because MiddleIngre_Sp is dereferenced below without a test of its own.
    if (!bound()) return;
    // With a bad index the renderer keeps the picture it had, and the steps below still run, so
    // the packing opens all the same.
    if (const Sprite* pic = entry(IngreSp, i)) MiddleIngre_Sp->sprite = pic;
    else log::error("CaramelDecor: no ingredient picture " + std::to_string(i));
    MiddleIngre_Sp->gameObject().SetActive(true);
    Tw().localMoveY(MiddleIngre_Sp->transform(), 2.627f, 0.3f).ease(Ease::OutBounce);
    Vibrate(10);
    play(MiddleIngreSound);
    show(PackingScene, true);
}

void CaramelDecor::CompleteScene() {
    // The packing may report more than once; a second finish would show a second MREC.
    if (finishing_) return;
    finishing_ = true;
    StartRoutine(OnComplete());
}

Routine CaramelDecor::OnComplete() {
    co_await Wait(0.5);

    Celebrate(*this, ConfettiPar, HomeBtn, FinalSound);
    // The buttons come up 3.5 s after CompleteScene: 0.5 s before the celebration and 3 s for it.
    co_await Wait(3.0);

    BringInNextAndRetry(NextBtn, RetryBtn, kButtonUp);
}

void CaramelDecor::Next_Click() {
    // A second tap before the loading screen opens must not raise the level twice.
    if (leaving_) return;
    leaving_ = true;
    FinishWithNext(*this, keys::kPinkDollLock, kSelectionPos);
}

void CaramelDecor::Retry_Click() {
    // Shares its flag with Next_Click, so whichever button is taken first shuts out the other as
    // well.
    if (leaving_) return;
    leaving_ = true;
    FinishWithRetry(*this, "1.CaramelMaking");
}

void CaramelDecor::describe(cb::TypeBuilder<CaramelDecor>& t) {
    t.required("Plate", &CaramelDecor::Plate)
        .field("SpreadinsCreams", &CaramelDecor::SpreadinsCreams)
        .field("CreamBar", &CaramelDecor::CreamBar)
        .field("TopCreamBar", &CaramelDecor::TopCreamBar)
        .field("LeftSide", &CaramelDecor::LeftSide)
        .field("RightSide", &CaramelDecor::RightSide)
        .field("cream3", &CaramelDecor::cream3)
        .field("cream1", &CaramelDecor::cream1)
        .field("cream2", &CaramelDecor::cream2)
        .field("TopCreamPanel", &CaramelDecor::TopCreamPanel)
        .field("MiddleIngreBar", &CaramelDecor::MiddleIngreBar)
        .field("MiddleIngrePanel", &CaramelDecor::MiddleIngrePanel)
        .required("MiddleIngre_Sp", &CaramelDecor::MiddleIngre_Sp)
        .field("IngreSp", &CaramelDecor::IngreSp)
        .field("ConfettiPar", &CaramelDecor::ConfettiPar)
        .field("HomeBtn", &CaramelDecor::HomeBtn)
        .field("RetryBtn", &CaramelDecor::RetryBtn)
        .field("NextBtn", &CaramelDecor::NextBtn)
        .field("EnterSound", &CaramelDecor::EnterSound)
        .field("BtnClickSound", &CaramelDecor::BtnClickSound)
        .field("CreamSound", &CaramelDecor::CreamSound)
        .field("MiddleIngreSound", &CaramelDecor::MiddleIngreSound)
        .field("FinalSound", &CaramelDecor::FinalSound)
        .required("PackingScene", &CaramelDecor::PackingScene)
        .method("CreamClick", &CaramelDecor::CreamClick)
        .method("CreamNext", &CaramelDecor::CreamNext)
        .method("TopCream_Click", &CaramelDecor::TopCream_Click)
        .method("TopCreamNext", &CaramelDecor::TopCreamNext)
        .method("MiddleIngre_Click", &CaramelDecor::MiddleIngre_Click)
        .method("CompleteScene", &CaramelDecor::CompleteScene)
        .method("Next_Click", &CaramelDecor::Next_Click)
        .method("Retry_Click", &CaramelDecor::Retry_Click);
}

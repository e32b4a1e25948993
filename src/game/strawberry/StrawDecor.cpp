/*
 * Runs the cake's decorating steps from button presses. Start brings in the plate and then the
 * first bar; after that the Click handlers put things on the cake by index, and the Next handlers
 * send the current bar off and bring up the following one. The foot's cream dabs differ: one press
 * plays them all in a routine, which then opens the packing scene by itself. CompleteScene starts
 * the finish, which ends with Next or Retry. The flags finishing_ and leaving_ are set once and
 * not cleared here, so neither ending can run twice.
 */
#include "game/strawberry/StrawDecor.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/flow/CakeFinish.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

namespace {
// A button index outside its list is a wiring fault of the scene: said once, nothing moves.
template <class T>
T* entry(const std::vector<T*>& list, int i, const char* what) {
    // The lower bound is tested before the cast to size_t, which would turn -1 into a huge index.
    // An empty slot counts as a missing one, so callers need only test for null: with three
    // entries, 3 and -1 both log and give null.
    if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)]) return list[static_cast<size_t>(i)];
    log::error(std::string("StrawDecor: no ") + what + " " + std::to_string(i));
    return nullptr;
}
}  // namespace

void StrawDecor::Start() {
    // Entry uses Plate without a null test, so the routine must not start while a required binding
    // is lacking.
    if (!bound()) return;
    StartRoutine(Entry());
}

Routine StrawDecor::Entry() {
    Tw().localMoveX(Plate->transform(), 0, 0.4f);
    play(enterSound);
    // As long as the plate's slide, so the bar starts up only once the plate has reached local x
    // 0.
    co_await Wait(0.4);

    slideTo(CreamBar, kBarUp, 0.3f);
}

void StrawDecor::CreamClick(int i) {
    play(BtnClickSound);
    if (GameObject* cream = entry(SpreadinsCreams, i, "cream")) cream->SetActive(true);
}

void StrawDecor::CreamNext() {
    // One bar at a time: the one done with makes way.
    slideAway(CreamBar, 0.3f);
    show(SprinklesPanel, true);
    slideTo(SprinkleBar, kBarUp, 0.3f);
}

// The falling effect and the lying sprites share the index but are looked up apart, so a gap in
// one list still lets the other play.
void StrawDecor::SprinklesClick(int i) {
    play(IngreSound);
    if (GameObject* fall = entry(SprinklesPar, i, "sprinkles effect")) fall->SetActive(true);
    // They show on the cake once they have fallen.
    if (SpriteRenderer* lying = entry(CakeSprinkles, i, "cake sprinkles")) Tw().fade(*lying, 1.0f, 0.3f).delay(1.2f);
}

void StrawDecor::SprinklesNext() {
    slideAway(SprinkleBar, 0.3f);
    show(ToppingCanvas, true);
    // A sprinkles press needs 1.2 s + 0.3 s until its sprinkles lie on the cake.
    slideTo(ToppingsBar, kBarUp, 0.3f, 1.5f);
}

void StrawDecor::ToppingsClick(int i) {
    play(BtnClickSound);
    GameObject* topping = entry(Toppings, i, "topping");
    if (!topping) return;
    Transform& t = topping->transform();
    // The target is taken from where the topping stands: one at local y 3 drops to 2. The scene
    // must therefore place each topping one unit above its resting place.
    Tw().localMoveY(t, t.localPosition().y - 1, 0.25f).ease(Ease::OutBounce);
    topping->SetActive(true);
}

void StrawDecor::ToppinsNext() {
    slideAway(ToppingsBar, 0.3f);
    show(BottomPanel, true);
    slideTo(BottomBar, kBottomBarUp, 0.3f);
}

void StrawDecor::BottomCream_Click() { StartRoutine(CreamScl()); }

// The dabs start 0.2 s apart and take 0.25 s to grow, so each overlaps the next a little. With
// five dabs the bar leaves after 1.0 s, while the last is still growing for 0.05 s. An empty slot
// keeps its turn and its sound; an empty list goes straight on to the packing.
Routine StrawDecor::CreamScl() {
    for (GameObject* dab : BottomCreams) {
        if (dab) Tw().scale(dab->transform(), 1.25f, 0.25f);
        play(CreamSound);
        co_await Wait(0.2);
    }
    BottomDecorNext();
}

void StrawDecor::BottomDecorNext() {
    slideAway(BottomBar, 0.3f);
    show(PackingScene, true);
}

void StrawDecor::CompleteScene() {
    if (finishing_) return;
    // Set before the routine starts, because OnComplete waits first and a second call during that
    // wait would start another celebration.
    finishing_ = true;
    StartRoutine(OnComplete());
}

Routine StrawDecor::OnComplete() {
    co_await Wait(0.5);

    Celebrate(*this, ConfettiPar, HomeBtn, FinalSound);
    // Counted from CompleteScene, the celebration comes at 0.5 s and the buttons at 3.5 s, so the
    // confetti has the screen to itself for a while.
    co_await Wait(3.0);

    BringInNextAndRetry(NextBtn, RetryBtn, kButtonUp);
    if (ReviewPrompt* review = world().services().review) review->request();
}

void StrawDecor::Next_Click() {
    // A second tap before the loading screen opens must not raise the level twice.
    if (leaving_) return;
    leaving_ = true;
    FinishWithNext(*this, kLockKey, kSelectionPos);
}

void StrawDecor::Retry_Click() {
    // Shares its flag with Next_Click: whichever button is taken first shuts out the other, so the
    // level cannot be both finished and replayed.
    if (leaving_) return;
    leaving_ = true;
    FinishWithRetry(*this, kFirstScene);
}

// These strings are the names scene data binds to, so they must keep the data's spelling,
// SpreadinsCreams and ToppinsNext included. Renaming a member in C++ does no harm as long as its
// string stays.
void StrawDecor::describe(cb::TypeBuilder<StrawDecor>& t) {
    t.required("Plate", &StrawDecor::Plate)
        .field("SpreadinsCreams", &StrawDecor::SpreadinsCreams)
        .field("CreamBar", &StrawDecor::CreamBar)
        .field("SprinklesPanel", &StrawDecor::SprinklesPanel)
        .field("SprinkleBar", &StrawDecor::SprinkleBar)
        .field("SprinklesPar", &StrawDecor::SprinklesPar)
        .field("CakeSprinkles", &StrawDecor::CakeSprinkles)
        .field("ToppingCanvas", &StrawDecor::ToppingCanvas)
        .field("Toppings", &StrawDecor::Toppings)
        .field("ToppingsBar", &StrawDecor::ToppingsBar)
        .field("BottomPanel", &StrawDecor::BottomPanel)
        .field("BottomCreams", &StrawDecor::BottomCreams)
        .field("BottomBar", &StrawDecor::BottomBar)
        .required("PackingScene", &StrawDecor::PackingScene)
        .field("enterSound", &StrawDecor::enterSound)
        .field("BtnClickSound", &StrawDecor::BtnClickSound)
        .field("IngreSound", &StrawDecor::IngreSound)
        .field("FinalSound", &StrawDecor::FinalSound)
        .field("CreamSound", &StrawDecor::CreamSound)
        .field("ConfettiPar", &StrawDecor::ConfettiPar)
        .field("HomeBtn", &StrawDecor::HomeBtn)
        .field("RetryBtn", &StrawDecor::RetryBtn)
        .field("NextBtn", &StrawDecor::NextBtn)
        .method("CreamClick", &StrawDecor::CreamClick)
        .method("CreamNext", &StrawDecor::CreamNext)
        .method("SprinklesClick", &StrawDecor::SprinklesClick)
        .method("SprinklesNext", &StrawDecor::SprinklesNext)
        .method("ToppingsClick", &StrawDecor::ToppingsClick)
        .method("ToppinsNext", &StrawDecor::ToppinsNext)
        .method("BottomCream_Click", &StrawDecor::BottomCream_Click)
        .method("BottomDecorNext", &StrawDecor::BottomDecorNext)
        .method("CompleteScene", &StrawDecor::CompleteScene)
        .method("Next_Click", &StrawDecor::Next_Click)
        .method("Retry_Click", &StrawDecor::Retry_Click);
}

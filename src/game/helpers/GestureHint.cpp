/*
 * Drives the hint hand through endless hold or drag demonstrations, while a tap is left to the
 * hand's own bob. Awake records the hand's sprite and local position, and both routines return to
 * that rest state at the top of each round. Enabling starts the matching routine, and disabling
 * puts the hand back, so a hint hidden halfway through does not keep a pressed or displaced hand.
 */
#include "game/helpers/GestureHint.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "game/helpers/GameServices.h"
#include "game/helpers/HintIndicators.h"

using namespace cb;
using namespace game;

namespace {
constexpr float kPressTime = 0.2f;
const Vec3 kPressIn{-0.08f, 0.1f, 0};  // toward the fingertip
}  // namespace

void GestureHint::Awake() {
    if (!known(Gesture)) log::warning(gameObject().name() + ": unknown hint gesture \"" + Gesture + "\", showing a tap");
    if (!Hand) return;
    handSprite_ = Hand->GetComponent<SpriteRenderer>();
    restSprite_ = handSprite_ ? handSprite_->sprite : nullptr;
    restPos_ = Hand->transform().localPosition();
    // Before any Start: the tap bob never begins on a hand that shows another gesture.
    if (Gesture == "hold" || Gesture == "drag")
        if (auto* bob = Hand->GetComponent<DownArrowEffect1>()) bob->setEnabled(false);
}

void GestureHint::OnEnable() {
    if (!Hand) return;
    if (Gesture == "hold") StartRoutine(ShowHold());
    else if (Gesture == "drag") StartRoutine(ShowDrag());
}

void GestureHint::OnDisable() {
    if (!Hand || (Gesture != "hold" && Gesture != "drag")) return;
    rest();
}

// The tween is killed before the position is written, otherwise a move still running would carry
// the hand away again.
void GestureHint::rest() {
    Tw().kill(*Hand);
    Hand->transform().setLocalPosition(restPos_);
    press(false);
    if (Ring) Ring->SetActive(false);
}

// Without a PressSprite the picture stays as it is, and only the movement shows the gesture.
void GestureHint::press(bool down) {
    if (handSprite_ && PressSprite) handSprite_->sprite = down ? PressSprite : restSprite_;
}

// Lights the first `upTo` children and turns the others off: 0 clears the ring, 3 leaves children
// 0 to 2 lit.
void GestureHint::lightRing(int upTo) {
    if (!Ring) return;
    int i = 0;
    for (const auto& dot : Ring->children()) dot->SetActive(i++ < upTo);
}

Routine GestureHint::ShowHold() {
    for (;;) {
        rest();
        co_await Wait(0.3);
        Tw().localMove(Hand->transform(), restPos_ + kPressIn, kPressTime);
        co_await Wait(kPressTime);
        press(true);
        lightRing(0);
        if (Ring) Ring->SetActive(true);
        // The hold time is shared out among the dots: 1.5 s over 6 dots lights one every 0.25 s.
        // With no ring or an empty one the hand simply stays down for the whole time, which also
        // keeps the division below away from zero.
        const int dots = Ring ? static_cast<int>(Ring->children().size()) : 0;
        if (dots == 0) co_await Wait(HoldSeconds);
        for (int i = 1; i <= dots; ++i) {
            co_await Wait(HoldSeconds / static_cast<float>(dots));
            lightRing(i);
        }
        co_await Wait(0.3);
        press(false);
        if (Ring) Ring->SetActive(false);
        Tw().localMove(Hand->transform(), restPos_, kPressTime);
        co_await Wait(0.5);
    }
}

Routine GestureHint::ShowDrag() {
    for (;;) {
        rest();
        co_await Wait(0.3);
        press(true);
        co_await Wait(kPressTime);
        Tw().localMove(Hand->transform(), restPos_ + Travel, TravelSeconds).ease(Ease::InOutSine);
        // Waits out the journey and 0.2 s more, 1.4 s by default, so the hand lifts at the goal
        // and not on the way.
        co_await Wait(TravelSeconds + 0.2);
        press(false);
        co_await Wait(0.4);
    }
}

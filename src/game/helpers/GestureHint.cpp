/*
 * Animates the hint hand and answers where a finger should go. Awake stores the hand's resting
 * place and picture, OnEnable starts an endless routine for a hold or a drag, and rest() puts
 * everything back at the start of each pass and on disable. The queries build on fingertip():
 * screenPath extends it along Path, targetUnder picks the object there, and shownFor matches that
 * object to a pressed one.
 */
#include "game/helpers/GestureHint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "game/station/GameServices.h"
#include "game/helpers/DownArrowEffect1.h"

using namespace cb;
using namespace game;

namespace {
constexpr float kPressTime = 0.2f;
const Vec3 kPressIn{-0.08f, 0.1f, 0};  // toward the fingertip
// Where the finger's tip is in the hand picture (common/hand_hint), as a
// fraction of its rect from the bottom-left corner.
constexpr Vec2 kPictureTip{0.232f, 0.825f};
// Less than this and the hand is fading in or out: not yet something to copy.
constexpr float kDrawnAlpha = 0.5f;
}  // namespace

void GestureHint::Awake() {
    if (!known(Gesture)) log::warning(gameObject().name() + ": unknown hint gesture \"" + Gesture + "\", showing a tap");
    if (kind() == Kind::Drag && Path.empty())
        log::warning(gameObject().name() + ": a drag hint without a path, showing a press where it starts");
    if (!Hand) return;
    handSprite_ = Hand->GetComponent<SpriteRenderer>();
    restSprite_ = handSprite_ ? handSprite_->sprite : nullptr;
    // Taken once, so a hand that is switched off in the middle of a move cannot shift its own
    // home.
    restPos_ = Hand->transform().localPosition();
    // Before any Start: the tap bob never begins on a hand that shows another gesture.
    if (kind() != Kind::Tap)
        if (auto* bob = Hand->GetComponent<DownArrowEffect1>()) bob->setEnabled(false);
}

GestureHint::Kind GestureHint::kind() const {
    if (Gesture == "hold") return Kind::Hold;
    if (Gesture == "drag") return Kind::Drag;
    return Kind::Tap;
}

void GestureHint::OnEnable() {
    if (!Hand) return;
    if (kind() == Kind::Hold) StartRoutine(ShowHold());
    else if (kind() == Kind::Drag) StartRoutine(ShowDrag());
}

// A tap is left alone because no routine here has moved its hand.
void GestureHint::OnDisable() {
    if (!Hand || kind() == Kind::Tap) return;
    rest();
}

bool GestureHint::shown() const {
    if (!isActiveAndEnabled()) return false;
    // The hand's sprite decides first; the canvas picture on the hint itself is asked only when
    // there is no such sprite. A hint with neither counts as shown while it is active.
    if (handSprite_) return handSprite_->enabled() && handSprite_->color.a >= kDrawnAlpha;
    if (auto* picture = gameObject().GetComponent<Image>()) return picture->enabled() && picture->color.a >= kDrawnAlpha;
    return true;
}

bool GestureHint::fingertip(World& w, Vec2& screen) const {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) {
        Vec2 c[4];
        rect->screenCorners(c);
        // Steps along the bottom and left edges from the bottom-left corner, so it also holds for
        // a turned rect. An upright picture 100 by 200 pixels has its tip 23.2 right and 165 up.
        screen = c[0] + (c[3] - c[0]) * kPictureTip.x + (c[1] - c[0]) * kPictureTip.y;
        return true;
    }
    const Camera* cam = w.mainCamera();
    if (!cam) return false;
    screen = cam->worldToScreen(transform().position());
    return true;
}

std::vector<Vec2> GestureHint::screenPath(World& w) const {
    std::vector<Vec2> out;
    Vec2 tip;
    if (!fingertip(w, tip)) return out;
    out.push_back(tip);
    const Camera* cam = w.mainCamera();
    // A canvas picture yields its fingertip alone, since Path is projected through the camera. The
    // list is empty only when no fingertip could be found.
    if (!cam || gameObject().GetComponent<RectTransform>()) return out;
    for (const Vec3& p : Path) out.push_back(cam->worldToScreen(transform().transformPoint(p)));
    return out;
}

GameObject* GestureHint::targetUnder(World& w) const {
    Vec2 tip;
    return fingertip(w, tip) ? w.pointer().pick(tip) : nullptr;
}

std::vector<GestureHint*> GestureHint::shownIn(World& w) {
    std::vector<GestureHint*> out;
    if (!w.activeScene()) return out;
    for (GestureHint* h : w.activeScene()->root().GetComponentsInChildren<GestureHint>())
        if (h->shown()) out.push_back(h);
    return out;
}

GestureHint* GestureHint::shownFor(World& w, const GameObject& pressed) {
    // Climbs from the object under the fingertip through its parents, so pressing a group matches
    // a hint on its child. With several matches the first in scene order wins.
    for (GestureHint* h : shownIn(w))
        for (const GameObject* g = h->targetUnder(w); g; g = g->parent())
            if (g == &pressed) return h;
    return nullptr;
}

void GestureHint::rest() {
    // The tween must die before the position is set, or its next step would move the hand away
    // again.
    Tw().kill(*Hand);
    Hand->transform().setLocalPosition(restPos_);
    press(false);
    if (Ring) Ring->SetActive(false);
}

void GestureHint::press(bool down) {
    if (handSprite_ && PressSprite) handSprite_->sprite = down ? PressSprite : restSprite_;
}

// Lights the first upTo dots and hides the others, so 0 clears the ring.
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
        // Cleared before the ring appears, so dots lit in the last pass do not flash up.
        lightRing(0);
        if (Ring) Ring->SetActive(true);
        const int dots = Ring ? static_cast<int>(Ring->children().size()) : 0;
        // Without dots the loop below waits for nothing, so the whole hold is spent here.
        if (dots == 0) co_await Wait(HoldSeconds);
        for (int i = 1; i <= dots; ++i) {
            // Each dot lights at the end of its share, so the ring is full just as the hold is
            // over: 1.5 seconds over 6 dots gives 0.25 each.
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
    // Each leg of the way takes its share of the pass by its length, so the
    // hand keeps one pace along the whole path.
    float length = 0;
    // Path points are measured from the fingertip, so the first leg starts at zero.
    Vec3 from{};
    for (const Vec3& p : Path) {
        length += (p - from).length();
        from = p;
    }
    for (;;) {
        rest();
        co_await Wait(0.3);
        press(true);
        co_await Wait(kPressTime);
        from = {};
        for (const Vec3& p : Path) {
            // Legs of 3 and 1 units in a 1.2 second pass take 0.9 and 0.3 seconds. The test avoids
            // dividing by zero when all points lie on the start.
            const float leg = length > 0 ? TravelSeconds * (p - from).length() / length : 0;
            // Linear easing is part of the even pace; another ease would slow the hand at each
            // point.
            Tw().localMove(Hand->transform(), restPos_ + p, leg).ease(Ease::Linear);
            co_await Wait(leg);
            from = p;
        }
        co_await Wait(0.2);
        press(false);
        // The lifted hand stays at the path's end for this pause; rest() then puts it back at the
        // start in one step.
        co_await Wait(0.4);
    }
}

void GestureHint::describe(cb::TypeBuilder<GestureHint>& t) {
    t.field("Gesture", &GestureHint::Gesture)
        .field("Hand", &GestureHint::Hand)
        .field("Ring", &GestureHint::Ring)
        .field("PressSprite", &GestureHint::PressSprite)
        .field("HoldSeconds", &GestureHint::HoldSeconds)
        .field("Path", &GestureHint::Path)
        .field("TravelSeconds", &GestureHint::TravelSeconds);
}

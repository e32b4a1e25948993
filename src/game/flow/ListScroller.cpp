/*
 * Turns pointer events into a vertical scroll of Content between 0 and maxScroll, or into a button
 * click. Down records where the press began, Drag places the content by the total travel since
 * then and keeps a smoothed speed, and Up either clicks or leaves that speed to AnimationUpdate.
 * AnimationUpdate also clamps the position when no finger is down, which catches tweens.
 */
#include "game/flow/ListScroller.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UILayout.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

// Converts finger travel to canvas units: at a scale factor of 2, 60 pixels are 30 units. Without
// a canvas or a positive factor, pixels count as units.
float ListScroller::canvasUnitsPerPixel() const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    const float sf = c ? c->scaleFactor() : 1.0f;
    return sf > 0 ? 1.0f / sf : 1.0f;
}

float ListScroller::maxScroll() const {
    const RectTransform* view = gameObject().GetComponent<RectTransform>();
    if (!Content || !view) return 0;
    // Content 1500 high in a 1000 high area can scroll 500; shorter content gives 0 and stays put.
    return std::max(0.0f, Content->rectSize().y - view->rectSize().y);
}

void ListScroller::OnPointerDown() {
    held_ = true;
    dragging_ = false;
    velocity_ = 0;
    pressScreen_ = world().input().pointerScreen();
    pressY_ = lastY_ = Content ? Content->anchoredPosition.y : 0;
}

void ListScroller::OnPointerDrag() {
    if (!held_ || !Content) return;
    const float moved = (world().input().pointerScreen().y - pressScreen_.y) * canvasUnitsPerPixel();
    // The slop applies only until the drag begins, so a finger that returns to its start does not
    // turn the scroll back into a tap.
    if (!dragging_ && std::fabs(moved) < TapSlop) return;
    if (!dragging_) {
        dragging_ = true;
        scrolled_ = true;
        Tw().kill(*Content);  // the finger wins over a slide in progress
    }
    const float y = std::clamp(pressY_ + moved, 0.0f, maxScroll());
    const float dt = world().deltaTime();
    // Each new sample weighs 40 percent: from rest, 10 units in 0.02 s is 500 per second and gives
    // 200. A zero frame time is skipped, as it would divide by zero.
    if (dt > 0) velocity_ = 0.6f * velocity_ + 0.4f * (y - lastY_) / dt;
    lastY_ = y;
    Content->anchoredPosition.y = y;
}

void ListScroller::OnPointerUp() {
    if (!held_) return;
    held_ = false;
    if (dragging_) return;  // the glide goes on in AnimationUpdate
    velocity_ = 0;
    if (Button* b = buttonAt(world().input().pointerScreen())) b->click();
}

Button* ListScroller::buttonAt(Vec2 screen) const {
    if (!Content) return nullptr;
    // Children draw over their parents and later siblings over earlier ones,
    // so the last hit in this walk is the topmost.
    Button* top = nullptr;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        // An inactive object hides its whole branch from the search.
        if (!g.activeSelf()) return;
        if (Button* b = g.GetComponent<Button>(); b && b->enabled() && b->interactable)
            if (Graphic* gr = g.GetComponent<Graphic>(); gr && gr->hitTest(screen, world())) top = b;
        for (auto& ch : g.children()) walk(*ch);
    };
    walk(Content->gameObject());
    return top;
}

void ListScroller::AnimationUpdate(float dt) {
    if (!Content) return;
    UILayout::ensure(world());  // the sizes the clamp reads, also on the first frame
    float y = Content->anchoredPosition.y;
    if (!held_ && velocity_ != 0) {
        y += velocity_ * dt;
        // Exponential decay keeps the glide alike at different frame rates: about 37 percent of
        // the speed is left after 0.25 s.
        velocity_ *= std::exp(-4.0f * dt);
        if (std::fabs(velocity_) < 5) velocity_ = 0;
    }
    const float clamped = std::clamp(y, 0.0f, maxScroll());
    // Hitting an end stops the glide.
    if (clamped != y) velocity_ = 0;
    Content->anchoredPosition.y = clamped;
    if (SwipeHint) {
        const bool more = clamped < maxScroll() - 1;
        if (SwipeHint->activeSelf() != (more && !scrolled_)) SwipeHint->SetActive(more && !scrolled_);
    }
}

void ListScroller::describe(cb::TypeBuilder<ListScroller>& t) {
    t.field("Content", &ListScroller::Content)
        .field("TapSlop", &ListScroller::TapSlop)
        .field("SwipeHint", &ListScroller::SwipeHint);
}

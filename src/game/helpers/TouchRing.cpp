/*
 * Places one reusable image at each press, then grows it to full scale while it fades out. Awake
 * makes the image invisible and closed to raycasts, and Update waits for a press. Without a ring,
 * its RectTransform or a canvas above it, a press shows nothing.
 */
#include "game/helpers/TouchRing.h"

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

void TouchRing::Awake() {
    if (!Ring) return;
    Ring->raycastTarget = false;
    Ring->color.a = 0;
}

void TouchRing::Update() {
    if (!Ring || !world().input().pointerDown()) return;
    auto* rt = Ring->gameObject().GetComponent<cb::RectTransform>();
    cb::Canvas* canvas = nullptr;
    for (cb::GameObject* g = Ring->gameObject().parent(); g && !canvas; g = g->parent()) canvas = g->GetComponent<cb::Canvas>();
    if (!rt || !canvas) return;
    // Anchored in the canvas's middle: canvas units from the screen's middle.
    const cb::World& w = world();
    const cb::Vec2 p = world().input().pointerScreen();
    const float sf = canvas->scaleFactor();
    // With a screen 800 wide, a press at x = 600 and a scale factor of 2, x becomes (600 - 400) /
    // 2 = 100.
    rt->anchoredPosition = {(p.x - w.screenWidth * 0.5f) / sf, (p.y - w.screenHeight * 0.5f) / sf};
    cb::Transform& t = Ring->gameObject().transform();
    // Tweens left from the last press would fight the new ones over scale and alpha; they sit on
    // two targets, hence two kills.
    Tw().kill(t);
    Tw().kill(*Ring);
    t.setLocalScale(StartScale);
    Ring->color.a = 0.9f;
    Tw().scale(t, 1.0f, Grow).ease(cb::Ease::OutQuad);
    Tw().fade(*Ring, 0.0f, Grow).ease(cb::Ease::InQuad);
}

void TouchRing::describe(cb::TypeBuilder<TouchRing>& t) {
    t.field("Ring", &TouchRing::Ring)
        .field("Grow", &TouchRing::Grow)
        .field("StartScale", &TouchRing::StartScale);
}

/*
 * Fits one scene to the screen's shape by choosing a camera size, and in some bands a scale or
 * position for a few objects, from the rounded aspect ratio. Awake records the scene's own values
 * before Start applies the first layout. Update then compares ratios and, on a change, restores
 * those values and lays out again.
 */
#include "game/screen/MultiRezMiniGame.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/screen/ScreenAspect.h"

void MultiRezMiniGame::Awake() {
    _cam = world().mainCamera();
    memo_.keepCamera(_cam);
    memo_.keepScaler(canvasObjScale);
    memo_.keepObject(BgParent);
    memo_.keepObject(charcter);
    memo_.keepObject(giftpack);
    memo_.keepObject(cakepack);
}

void MultiRezMiniGame::Update() {
    if (game::roundedAspect(world()) == laidOutFor_) return;
    // Must come before layOut, since a band sets only what it needs: going from 1.33 to 1.78 would
    // otherwise keep the packs where the narrow band put them.
    memo_.restore();
    layOut();
}

bool MultiRezMiniGame::need(const void* p, const char* field) const {
    if (!p) cb::log::warning("MultiRezMiniGame on " + gameObject().path() + ": " + field + " is not set");
    return p != nullptr;
}

void MultiRezMiniGame::Start() { layOut(); }

void MultiRezMiniGame::layOut() {
    const float r = game::roundedAspect(world());
    // Stored before the camera check, so a missing camera is warned about once per shape, not on
    // each Update.
    laidOutFor_ = r;
    cb::log::debug(game::aspectText(r));
    _cam = game::liveCamera(world(), _cam);
    if (!need(_cam, "_cam (main camera)")) return;
    auto size = [&](float s) { _cam->orthographicSize = s; };
    // The first match wins, so the limits matter: 1.6 gets size 4, while 1.7 fails r < 1.7f and
    // gets 3.6.
    if (r < 1.3f) {
        size(4.7f);
    } else if (r < 1.4f) {
        size(4.7f);
        if (need(canvasObjScale, "canvasObjScale")) canvasObjScale->matchWidthOrHeight = 1;
        if (need(charcter, "charcter")) charcter->transform().setLocalScale(1);
        if (need(cakepack, "cakepack")) cakepack->transform().setPosition({4.3f, -0.3f, 0});
        if (need(giftpack, "giftpack")) giftpack->transform().setPosition({-3.59f, -1.3f, 0});
    } else if (r <= 1.5f) {
        size(4.2f);
    } else if (r <= 1.6f) {
        size(4);
    } else if (r < 1.7f) {
        size(3.8f);
        if (need(BgParent, "BgParent")) BgParent->transform().setLocalScale({1.01f, 1.05f, 1.07f});
    } else if (r < 1.8f) {
        size(3.6f);
    } else if (r < 1.9f) {
        size(3.5f);
    } else {
        size(3.6f);
        if (need(BgParent, "BgParent")) BgParent->transform().setLocalScale({1.1f, 1.07f, 1.07f});
    }
}

void MultiRezMiniGame::describe(cb::TypeBuilder<MultiRezMiniGame>& t) {
    t.field("canvasObjScale", &MultiRezMiniGame::canvasObjScale)
        .field("BgParent", &MultiRezMiniGame::BgParent)
        .field("charcter", &MultiRezMiniGame::charcter)
        .field("giftpack", &MultiRezMiniGame::giftpack)
        .field("cakepack", &MultiRezMiniGame::cakepack)
        .field("_cam", &MultiRezMiniGame::_cam);
}

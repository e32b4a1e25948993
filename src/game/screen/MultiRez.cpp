#include "game/screen/MultiRez.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "game/screen/ScreenAspect.h"

namespace {

void setMatch(cb::CanvasScaler* s, float m) {
    if (s) s->matchWidthOrHeight = m;
}
void setScale(cb::GameObject* g, float s) {
    if (g) g->transform().setLocalScale(s);
}
std::string vecText(cb::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

void MultiRez::Awake() {
    _cam = world().mainCamera();
    memo_.keepCamera(_cam);
    memo_.keepScaler(canvasObjScale);
    memo_.keepScaler(canvasObj1);
    memo_.keepObject(Video_Popup);
    memo_.keepObject(Loading_Gameobject);
    memo_.keepObject(sharescreen);
    reserveBannerStrip();
    // At the size change itself, so the next frame is drawn laid out.
    screenListener_ = world().onScreenChanged([this] { relayoutIfChanged(); });
}

void MultiRez::OnDestroy() {
    if (screenListener_) world().removeScreenChanged(screenListener_);
    screenListener_ = 0;
}

void MultiRez::Update() { relayoutIfChanged(); }

void MultiRez::relayoutIfChanged() {
    reserveBannerStrip();
    if (game::roundedAspect(world()) == laidOutFor_) return;
    memo_.restore();
    enablingBand();
    startingBand();
    fitBackdrop();
}

void MultiRez::reserveBannerStrip() {
    // The view keeps the banner's strip clear as far as it may widen for it:
    // up to the widest supported shape the whole strip; past it, things sent
    // away would come into view again, so longer screens keep it in part
    // (none once the bare screen is wider still).
    cb::World& w = world();
    w.reservedBottom = w.bannerShare;
    if (w.bannerShare <= 0 || w.screenHeight <= 0) return;
    // A hair over, so the widest shape itself keeps the whole strip despite rounding.
    const float widest = game::widestHalfWidth(w.bannerShare) * 1.0001f;
    for (int pass = 0; pass < 2; ++pass) {  // the band follows the framed shape, and the share the band
        const float size = game::bandSize(game::roundedAspect(w));
        const float framedAtLeast = size * static_cast<float>(w.screenWidth) / widest;
        const float most = 1 - framedAtLeast / static_cast<float>(w.screenHeight);
        w.reservedBottom = std::clamp(most, 0.0f, w.bannerShare);
    }
}

void MultiRez::fitBackdrop() {
    // Under a kept banner strip the view reaches lower than the scene was
    // drawn for; the backgrounds end 5 units below the middle, so the
    // camera rises until the strip shows background, never past their top.
    constexpr float kBackdropHalfHeight = 5;
    _cam = game::liveCamera(world(), _cam);
    if (!_cam || world().reservedBottom <= 0) return;
    const float size = _cam->orthographicSize;
    const float strip = static_cast<float>(world().screenHeight) * world().reservedBottom / _cam->pixelsPerUnit();
    cb::Vec3 p = _cam->transform().position();
    const float low = p.y - size - strip;
    if (low >= -kBackdropHalfHeight) return;
    p.y = std::min(p.y + (-kBackdropHalfHeight - low), kBackdropHalfHeight - size);
    _cam->transform().setPosition(p);
}

void MultiRez::setSize(float s) {
    _cam = game::liveCamera(world(), _cam);
    if (_cam) _cam->orthographicSize = s;
}

void MultiRez::placeShareScreen(float scale) {
    sharescreen->transform().setLocalScale(scale);
    Tw().localMoveY(sharescreen->transform(), 0, 0);
}

void MultiRez::OnEnable() {
    // Little hands rest on the glass for a long time without touching anything.
    if (cb::DeviceInfo* d = world().services().device) d->setNeverSleep();
    enablingBand();
}

void MultiRez::enablingBand() {
    aspect = game::roundedAspect(world());
    cb::log::debug(game::aspectText(aspect));
    if (aspect >= 1.3f && aspect < 1.4f) {
        setSize(4.8f);
        setMatch(canvasObjScale, 0.5f);
        setScale(Video_Popup, 0.88f);
        setScale(Loading_Gameobject, 0.65f);
    }
}

void MultiRez::Start() {
    startingBand();
    fitBackdrop();
}

void MultiRez::startingBand() {
    const float r = game::roundedAspect(world());
    laidOutFor_ = r;
    if (r < 1.3f) {
        setSize(4.7f);
        if (_cam) _cam->transform().setPosition({0.65f, 0, -10});
    }
    if (r >= 1.3f && r < 1.4f) {
        setSize(4.7f);
        if (sharescreen) placeShareScreen(0.6f);
        cb::log::debug("2048");
    }
    if (r >= 1.4f && r <= 1.5f) setSize(4.2f);
    if (r > 1.5f && r <= 1.6f) setSize(4);
    if (r > 1.6f && r < 1.7f) {
        setSize(3.8f);
        setScale(Loading_Gameobject, 0.83f);
    }
    if (r >= 1.7f && r < 1.8f) {
        setSize(3.6f);
        if (sharescreen) placeShareScreen(1);
        setScale(Loading_Gameobject, 0.9f);
    }
    if (r >= 1.8f && r < 1.9f) setSize(3.5f);
    if (r >= 1.9f) {
        if (notstreach) {
            setSize(3.6f);
            return;
        }
        if (sharescreen) {
            placeShareScreen(0.6f);
            cb::log::debug(vecText(sharescreen->transform().localScale()));
            cb::log::debug("2.2");
        }
        if (r >= 2.0f && r < 2.18f && sharescreen) {
            placeShareScreen(0.92f);
            cb::log::debug("2.2");
        }
        setSize(3.6f);
        setMatch(canvasObj1, 1);
    }
}

void MultiRez::describe(cb::TypeBuilder<MultiRez>& t) {
    t.field("canvasObjScale", &MultiRez::canvasObjScale)
        .field("Video_Popup", &MultiRez::Video_Popup)
        .field("canvasObj1", &MultiRez::canvasObj1)
        .field("notstreach", &MultiRez::notstreach)
        .field("Loading_Gameobject", &MultiRez::Loading_Gameobject)
        .field("aspect", &MultiRez::aspect)
        .field("_cam", &MultiRez::_cam)
        .field("sharescreen", &MultiRez::sharescreen);
}

#include "game/screen/ScreenAdapt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/services/Services.h"
#include "game/station/GameServices.h"

namespace game {

float roundedAspect(int width, int height) {
    // A screen without height gives 0, which the callers treat as their narrowest band.
    if (height <= 0) return 0;
    // Dividing as doubles keeps the fraction: 2048 by 1536 gives 1.3333 and so 1.33; 1920 by 1080
    // gives 1.78.
    const double r = static_cast<double>(width) / static_cast<double>(height);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<float>(std::nearbyint(r * 100.0) / 100.0);
}

float roundedAspect(const cb::World& world) {
    const double h = world.viewHeight();
    if (!(h > 0)) return 0;
    return static_cast<float>(std::nearbyint(static_cast<double>(world.screenWidth) / h * 100.0) / 100.0);
}

float bandSize(float r) {
    if (r < 1.4f) return 4.7f;
    if (r <= 1.5f) return 4.2f;
    if (r <= 1.6f) return 4;
    if (r < 1.7f) return 3.8f;
    if (r < 1.8f) return 3.6f;
    if (r < 1.9f) return 3.5f;
    return 3.6f;
}

std::string aspectText(float r) {
    char buf[32];
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library has no floating-point to_chars; the
    // ratios are rounded to hundredths, which %g writes the same way.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(r));
    return buf;
#else
    // Writes the shortest text that reads back as the same float, such as 1.33, 1.5 or 2. No
    // terminating zero is added, hence the explicit end when the string is built.
    auto res = std::to_chars(buf, buf + sizeof buf, r);
    return std::string(buf, res.ptr);
#endif
}

}  // namespace game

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
// A cached camera may have gone with its scene, so it is used only while alive; otherwise the
// current main camera, which may be null, takes its place.
cb::Camera* mainCamera(cb::World& w, cb::Camera* cam) { return cam && cam->alive() ? cam : w.mainCamera(); }

}  // namespace

// LayoutMemo --------------------------------------------------------------------

namespace game {

// The fields are the adapter's own: a target that went since is forgotten
// (its field set to null) rather than touched.
void LayoutMemo::keepCamera(cb::Camera*& field) {
    if (!field) return;
    const float size = field->orthographicSize;
    const cb::Vec3 at = field->transform().localPosition();
    restores_.push_back([&field, ref = cb::Ref<cb::Camera>(field), size, at] {
        field = ref.get();
        if (!field) return;
        field->orthographicSize = size;
        field->transform().setLocalPosition(at);
    });
}

void LayoutMemo::keepScaler(cb::CanvasScaler*& field) {
    if (!field) return;
    const float match = field->matchWidthOrHeight;
    restores_.push_back([&field, ref = cb::Ref<cb::CanvasScaler>(field), match] {
        field = ref.get();
        if (field) field->matchWidthOrHeight = match;
    });
}

void LayoutMemo::keepObject(cb::GameObject*& field) {
    if (!field) return;
    const cb::Vec3 scale = field->transform().localScale(), at = field->transform().localPosition();
    restores_.push_back([&field, ref = cb::Ref<cb::GameObject>(field), scale, at] {
        field = ref.get();
        if (!field) return;
        field->transform().setLocalScale(scale);
        field->transform().setLocalPosition(at);
    });
}

void LayoutMemo::restore() const {
    for (const auto& r : restores_) r();
}

}  // namespace game

// MultiRez ----------------------------------------------------------------------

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
    // past the widest shape's half width, things sent away would come into
    // view again, so on the longest phones the strip is kept only in part.
    constexpr float kWidestHalfWidth = 8.64f;
    cb::World& w = world();
    w.reservedBottom = w.bannerShare;
    if (w.bannerShare <= 0 || w.screenHeight <= 0) return;
    for (int pass = 0; pass < 2; ++pass) {  // the band follows the framed shape, and the share the band
        const float size = game::bandSize(game::roundedAspect(w));
        const float framedAtLeast = size * static_cast<float>(w.screenWidth) / kWidestHalfWidth;
        const float most = 1 - framedAtLeast / static_cast<float>(w.screenHeight);
        w.reservedBottom = std::clamp(most, 0.0f, w.bannerShare);
    }
}

void MultiRez::fitBackdrop() {
    // Under a kept banner strip the view reaches lower than the scene was
    // drawn for; the backgrounds end 5 units below the middle, so the
    // camera rises until the strip shows background, never past their top.
    constexpr float kBackdropHalfHeight = 5;
    _cam = mainCamera(world(), _cam);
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
    // Refreshing _cam here is what lets Start use it directly after calling setSize.
    _cam = mainCamera(world(), _cam);
    if (_cam) _cam->orthographicSize = s;
}

// Callers check sharescreen for null first. The move has zero length, so it places the object at
// local y 0 rather than sliding it.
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

// MultiRezMiniGame ----------------------------------------------------------------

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
    memo_.restore();
    layOut();
}

// Reports a missing binding and lets the caller skip just that step, so the rest of the band still
// applies.
bool MultiRezMiniGame::need(const void* p, const char* field) const {
    if (!p) cb::log::warning("MultiRezMiniGame on " + gameObject().path() + ": " + field + " is not set");
    return p != nullptr;
}

void MultiRezMiniGame::Start() { layOut(); }

void MultiRezMiniGame::layOut() {
    const float r = game::roundedAspect(world());
    laidOutFor_ = r;
    cb::log::debug(game::aspectText(r));
    _cam = mainCamera(world(), _cam);
    if (!need(_cam, "_cam (main camera)")) return;
    auto size = [&](float s) { _cam->orthographicSize = s; };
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

// TabletDetector ----------------------------------------------------------------

float TabletDetector::diagonalInches(int width, int height, float dpi) {
    // Written as a negation so that a NaN density is caught as well as zero and negative ones.
    if (!(dpi > 0)) return 0;  // unknown density: no size to speak of, not a tablet
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    // 2048 by 1536 at 264 dpi is about 7.76 by 5.82 inches, so the diagonal is about 9.7.
    return std::sqrt(w * w + h * h);
}

bool TabletDetector::isTablet(int width, int height, float dpi) {
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    // Guards the integer division below against a zero divisor.
    if (shortSide <= 0) return false;
    // Whole-number division: the quotient is below 2 exactly when the long side is less than twice
    // the short one. 2048 by 1536 gives 1 and passes; 2160 by 1080 gives 2 and does not, however
    // large the screen.
    return diagonalInches(width, height, dpi) > 6.5f && longSide / shortSide < 2;
}

float TabletDetector::DeviceDiagonalSizeInInches(cb::World& world) {
    const cb::DeviceInfo* d = world.services().device;
    // Without device information the size is 0, and IsTablet answers false.
    return d ? diagonalInches(d->screenWidth(), d->screenHeight(), d->dpi()) : 0;
}

bool TabletDetector::IsTablet(cb::World& world) {
    const cb::DeviceInfo* d = world.services().device;
    return d && isTablet(d->screenWidth(), d->screenHeight(), d->dpi());
}

// CameraToCanvas ------------------------------------------------------------------

void CameraToCanvas::Awake() {
    // A scene that opens again would keep one more copy of the same canvas
    // each time; the one kept first stays and later copies go.
    for (auto& kept : world().persistentRoot().children()) {
        // Passes over this object itself, objects with other names, and those already on their way
        // out, which must not count as the kept copy.
        if (kept.get() == &gameObject() || kept->name() != gameObject().name() || kept->destroyPending()) continue;
        if (kept->GetComponent<CameraToCanvas>()) {
            // Returning here means the copy being destroyed does not subscribe to scene loads.
            Destroy(&gameObject());
            return;
        }
    }
    // The callback holds this object's pointer, so OnDestroy has to remove it before the object is
    // gone.
    listener_ = world().onSceneLoaded([this](const std::string&) { AssignCameraToCanvas(); });
    AssignCameraToCanvas();
}

// Moved out of the scene at Start rather than in Awake: Awake runs while the
// scene's objects are being woken in order, and taking one out of that list
// then would make the wake-up pass over its next sibling.
void CameraToCanvas::Start() {
    // A duplicate marked in Awake is not moved to the persistent objects.
    if (!gameObject().destroyPending()) world().DontDestroyOnLoad(gameObject());
}

void CameraToCanvas::OnDestroy() {
    if (listener_) world().removeSceneLoaded(listener_);
    listener_ = 0;
}

void CameraToCanvas::AssignCameraToCanvas() {
    cb::Camera* cam = world().mainCamera();
    // On failure the canvas keeps its earlier mode and camera.
    if (!cam || !canvas || !canvas->alive()) {
        cb::log::error("No main camera or canvas found in the scene.");
        return;
    }
    // A world-space canvas keeps its mode and just receives the camera; the other modes become
    // camera space.
    if (canvas->renderMode != cb::RenderMode::WorldSpace) canvas->renderMode = cb::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
}

// GridPopup -----------------------------------------------------------------------

void GridPopup::OnEnable() {
    for (cb::GameObject* b : grid_Buttons) {
        if (!b) continue;
        // Set to zero at once, so the buttons stay out of sight through the delay and grow from
        // nothing at every opening. They share one delay and so grow together.
        b->transform().setLocalScale(0);
        Tw().scale(b->transform(), Scale_value, kGrow).delay(kDelay);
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

void MultiRezMiniGame::describe(cb::TypeBuilder<MultiRezMiniGame>& t) {
    t.field("canvasObjScale", &MultiRezMiniGame::canvasObjScale)
        .field("BgParent", &MultiRezMiniGame::BgParent)
        .field("charcter", &MultiRezMiniGame::charcter)
        .field("giftpack", &MultiRezMiniGame::giftpack)
        .field("cakepack", &MultiRezMiniGame::cakepack)
        .field("_cam", &MultiRezMiniGame::_cam);
}

void CameraToCanvas::describe(cb::TypeBuilder<CameraToCanvas>& t) {
    t.field("canvas", &CameraToCanvas::canvas)
        .method("AssignCameraToCanvas", &CameraToCanvas::AssignCameraToCanvas);
}

void GridPopup::describe(cb::TypeBuilder<GridPopup>& t) {
    t.field("Scale_value", &GridPopup::Scale_value)
        .field("grid_Buttons", &GridPopup::grid_Buttons);
}

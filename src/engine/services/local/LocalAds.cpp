/*
 * Draws labelled test ads and keeps their state. The show and hide calls record what is wanted,
 * and refresh() turns that record into which overlay objects are active. ensureOverlay() builds
 * the canvas on demand once attach() has given a World, and a driver component on that canvas
 * feeds each frame's time to update(). Close buttons and timeouts both end a full-screen ad
 * through endFullScreen(). Reward results wait in due_ until the next update(), so game code is
 * not called back from inside its own request.
 */
#include "engine/services/local/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/services/local/internal/TestOverlay.h"

namespace cb {

namespace {

constexpr const char* kCanvasName = "TestAds";
constexpr int kCanvasOrder = 30000;  // above every canvas of the game

const Color kOutline = Color::hex(0x5B3A29);
const Color kCream = Color::hex(0xFFF4E0);
const Color kSky = Color::hex(0xBDE6FF);
const Color kMint = Color::hex(0x9EE6CF);
const Color kStrawberry = Color::hex(0xE8414F);
const Color kDim{0.16f, 0.10f, 0.07f, 0.82f};

/// Drives the ads' clock from the frame; gone quietly if the provider is.
class TestAdDriver : public Component {
public:
    // The canvas outlives scenes and may outlive the provider too. This watches a token the
    // provider owns, so once it has expired the raw pointer below is not touched.
    std::weak_ptr<bool> alive;
    LocalAds* ads = nullptr;
    // The game stands still under a full-screen ad; without this the countdown and the close
    // button's delay would stop with it.
    bool updatesWhilePaused() const override { return true; }
    void Update() override {
        if (alive.lock()) ads->update(world().clock().unscaledDt());
    }
};

/// A bordered box: outline, then the fill inset inside it.
GameObject& framedBox(World& w, GameObject& parent, const std::string& name, const overlay::Box& box, Color fill,
                      bool blocksTouches) {
    // Only the border can block touches. The fill is its child, 6 units smaller on each side, and
    // what shows around it is the outline.
    Image& border = overlay::image(w, parent, name, box, "", kOutline, blocksTouches);
    overlay::image(w, border.gameObject(), "Fill", overlay::stretch(6), "", fill);
    return border.gameObject();
}

void label(GameObject& parent, const overlay::Box& box, const std::string& s, float size, Color color = kOutline) {
    overlay::text(parent, "Label", box, s, size, color);
}

}  // namespace

// Defined here so that the header needs no more than a forward declaration. The refs may be empty,
// before the first build for instance, so readers check them.
struct LocalAds::Views {
    Ref<GameObject> root, banner, mrec, interstitial, rewarded, interClose, rewardSkip;
    Ref<Text> rewardCount;
};

LocalAds::LocalAds() : LocalAds(Options{}) {}
LocalAds::LocalAds(Options opts)
    : opts_(std::move(opts)), alive_(std::make_shared<bool>(true)), views_(std::make_unique<Views>()) {
    // A child must never wait longer than this for a way out of an ad.
    opts_.closeButtonSeconds = std::clamp(opts_.closeButtonSeconds, 0.0, kMaxCloseSeconds);
    // Values out of range are pulled in rather than refused: 8 becomes 5 and -1 becomes 0.
    opts_.rewardedSkipSeconds = std::clamp(opts_.rewardedSkipSeconds, 0.0, kMaxCloseSeconds);
}
// Defaulted here, where Views is complete, as the unique_ptr needs that to delete it.
LocalAds::~LocalAds() = default;

// Only stores the pointer; the overlay is built by the next show, hide or readiness call.
void LocalAds::attach(World& w) { world_ = &w; }

// Starts the load clock once. With the default 3 s, a first call at 10 s gives readyAt_ = 13, and
// later calls leave it alone because it is no longer negative.
void LocalAds::startLoading() {
    if (readyAt_ < 0) readyAt_ = now_ + opts_.loadSeconds;
}

// Builds the overlay for the current World, or does nothing if it already stands. Without a World
// the views stay empty and only the state changes.
void LocalAds::ensureOverlay() {
    World* w = world();
    if (!w) return;
    if (builtFor_ == w && views_->root) return;
    if (builtFor_ && builtFor_ != w && full_ != FullScreen::None) {
        // The game that showed it is gone: the ad ends with it, unrewarded.
        full_ = FullScreen::None;
        // The exchange empties the member as it queues the callback, so one request cannot be
        // answered twice.
        if (auto done = std::exchange(onRewardDone_, {})) due_.push_back([done] { done(false); });
    }
    // The old refs are dropped before building, so nothing below mixes objects of two Worlds.
    builtFor_ = w;
    *views_ = Views{};
    GameObject& root = overlay::canvas(*w, kCanvasName, kCanvasOrder);
    views_->root = &root;
    auto* driver = root.AddComponent<TestAdDriver>();
    driver->alive = alive_;
    driver->ads = this;

    // Banner: a strip along the bottom edge.
    {
        // bannerScreenRect() works out this same box in pixels from the same constants; a change
        // of anchor or offset here must be made there too.
        GameObject& b = framedBox(*w, root, "Banner", overlay::anchoredAt({0.5f, 0}, {0.5f, 0}, {0, 0}, {kBannerWidth, kBannerHeight}),
                                  kSky, true);
        overlay::image(*w, b, "Badge", overlay::anchoredAt({0, 0.5f}, {0, 0.5f}, {22, 0}, {84, 84}), "common/ad_badge");
        label(b, overlay::centred({40, 14}, {700, 60}), "Test ad", 50);
        label(b, overlay::centred({40, -30}, {700, 36}), "banner", 28);
        views_->banner = &b;
        b.SetActive(false);
    }
    // MREC: a box at the left edge, clear of the middle of the screen.
    {
        // mrecScreenRect() mirrors this placement: left edge, vertical middle, raised by
        // kMrecRaise.
        GameObject& m = framedBox(*w, root, "Mrec", overlay::anchoredAt({0, 0.5f}, {0, 0.5f}, {kMrecLeft, kMrecRaise}, {kMrecWidth, kMrecHeight}),
                                  kMint, true);
        label(m, overlay::anchoredAt({0.5f, 1}, {0.5f, 1}, {0, -20}, {480, 70}), "Test ad", 56);
        if (!opts_.pictureSprite.empty())
            overlay::image(*w, m, "Picture", overlay::centred({0, -10}, {230, 230}), opts_.pictureSprite);
        label(m, overlay::anchoredAt({0.5f, 0}, {0.5f, 0}, {0, 22}, {480, 44}), "medium rectangle", 32);
        views_->mrec = &m;
        m.SetActive(false);
    }
    // Full-screen ads: a dimmed screen that takes every touch, a card, a timer.
    auto fullScreen = [&](const std::string& name, const std::string& kind, Color card) -> GameObject& {
        // The dim sheet is the ad's root object, so switching it on or off takes the card and the
        // close button along.
        Image& dim = overlay::image(*w, root, name, overlay::stretch(), "", kDim, true);
        GameObject& c = framedBox(*w, dim.gameObject(), "Card", overlay::centred({0, 0}, {1060, 780}), card, true);
        overlay::image(*w, c, "Badge", overlay::anchoredAt({0, 1}, {0, 1}, {30, -30}, {100, 100}), "common/ad_badge");
        label(c, overlay::anchoredAt({0.5f, 1}, {0.5f, 1}, {0, -34}, {700, 96}), "Test ad", 84);
        label(c, overlay::anchoredAt({0.5f, 1}, {0.5f, 1}, {0, -130}, {700, 50}), kind, 40);
        if (!opts_.pictureSprite.empty())
            overlay::image(*w, c, "Picture", overlay::centred({0, -40}, {340, 340}), opts_.pictureSprite);
        dim.gameObject().SetActive(false);
        return dim.gameObject();
    };
    {
        GameObject& f = fullScreen("Interstitial", "interstitial", kCream);
        // A child of the dim sheet, not of the card, so it sits in the corner of the screen.
        Button& close = overlay::button(*w, f, "Close", overlay::anchoredAt({1, 1}, {1, 1}, {-40, -40}, {150, 150}),
                                        "common/close_button", [this] { closeFullScreen(); });
        views_->interClose = &close.gameObject();
        views_->interstitial = &f;
    }
    {
        GameObject& f = fullScreen("Rewarded", "rewarded", kSky);
        // Dereferenced unchecked: fullScreen() must go on naming its box "Card".
        GameObject& card = *f.findChild("Card");
        views_->rewardCount =
            &overlay::text(card, "Timer", overlay::anchoredAt({0.5f, 0}, {0.5f, 0}, {0, 30}, {800, 64}), "", 48, kStrawberry);
        Button& skip = overlay::button(*w, f, "Close", overlay::anchoredAt({1, 1}, {1, 1}, {-40, -40}, {150, 150}),
                                       "common/close_button", [this] { closeFullScreen(); });
        views_->rewardSkip = &skip.gameObject();
        views_->rewarded = &f;
    }
    decodePicturesAhead(*w, root);
    // Everything was built hidden; this shows whatever was already wanted, such as a banner asked
    // for before a World was attached.
    refresh();
}

// The overlay's pictures decode ahead, while the banner alone shows: the full
// screen ads open later on a frame that waits for none of them.
void LocalAds::decodePicturesAhead(World& w, const GameObject& root) {
    // Decoding ahead only saves time later, so a World without a renderer skips it.
    FrameRenderer* r = w.renderer();
    if (!r) return;
    std::vector<std::string> files;
    // A lambda cannot name itself, so it is passed in as `self`; the stated return type lets it
    // recurse before its body is complete. Hidden objects are visited too, since the full-screen
    // ads are still inactive here. A file used by several images is listed several times.
    const auto collect = [&](const auto& self, const GameObject& g) -> void {
        if (const Image* i = g.GetComponent<Image>(); i && i->sprite) files.push_back(i->sprite->file);
        for (const auto& c : g.children()) self(self, *c);
    };
    collect(collect, root);
    r->decodeAhead(files);
}

// The one place that shows an ad: each object's visibility is worked out afresh from the state, so
// callers change the state first and then call this. With no overlay built it has no effect.
void LocalAds::refresh() {
    auto set = [](const Ref<GameObject>& g, bool on) {
        // Runs every frame of a full-screen ad, so SetActive is called only on a real change.
        if (GameObject* o = g.get(); o && o->activeSelf() != on) o->SetActive(on);
    };
    // A full-screen ad outranks the MREC, which outranks the banner. The wishes themselves are
    // kept, so the banner comes back when whatever hid it goes.
    const bool none = full_ == FullScreen::None;
    set(views_->banner, bannerWanted_ && !mrecWanted_ && none);
    set(views_->mrec, mrecWanted_ && none);
    set(views_->interstitial, full_ == FullScreen::Interstitial);
    set(views_->rewarded, full_ == FullScreen::Rewarded);
    set(views_->interClose, full_ == FullScreen::Interstitial && fullElapsed_ >= opts_.closeButtonSeconds);
    set(views_->rewardSkip, full_ == FullScreen::Rewarded && fullElapsed_ >= opts_.rewardedSkipSeconds);
    if (Text* t = views_->rewardCount.get()) {
        // Rounded up, so the count starts at the full number: with 5 s to watch and 2.3 s gone,
        // 2.7 s are left and it reads 3.
        const double left = opts_.rewardedSeconds - fullElapsed_;
        t->text = "reward in " + std::to_string(std::max(0, static_cast<int>(std::ceil(left))));
    }
}

void LocalAds::showBanner() {
    ensureOverlay();
    startLoading();
    // Logged only when the wish changes, so repeated calls stay quiet.
    if (!bannerWanted_) log::info("test ad: banner");
    bannerWanted_ = true;
    refresh();
}

void LocalAds::hideBanner() {
    ensureOverlay();
    bannerWanted_ = false;
    refresh();
}

void LocalAds::showMrec() {
    ensureOverlay();
    startLoading();
    if (!mrecWanted_) log::info("test ad: mrec");
    mrecWanted_ = true;
    refresh();
}

void LocalAds::hideMrec() {
    ensureOverlay();
    mrecWanted_ = false;
    refresh();
}

// More than a query: the first call also starts the loading, so a game that only polls this still
// gets its ad.
bool LocalAds::isInterstitialReady() {
    ensureOverlay();
    startLoading();
    return full_ == FullScreen::None && now_ >= readyAt_;
}

void LocalAds::showInterstitial(const std::string& placement) {
    if (!isInterstitialReady()) {
        log::info("test ad: no interstitial ready for \"" + placement + "\"");
        return;
    }
    log::info("test ad: interstitial \"" + placement + "\"");
    full_ = FullScreen::Interstitial;
    fullElapsed_ = 0;
    // Kept for the log line written when the ad ends.
    placement_ = placement;
    refresh();
}

void LocalAds::showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) {
    ensureOverlay();
    startLoading();
    // Rewarded ads do not wait for readyAt_. Without an overlay there would be nothing to watch,
    // so that request is refused as well.
    if (full_ != FullScreen::None || !views_->root) {
        log::info("test ad: rewarded \"" + placement + "\" refused (another ad is on screen)");
        if (onDone) due_.push_back([onDone] { onDone(false); });
        return;
    }
    log::info("test ad: rewarded \"" + placement + "\"");
    full_ = FullScreen::Rewarded;
    fullElapsed_ = 0;
    placement_ = placement;
    // Held until the ad ends. An empty callback is allowed; the ad then runs without reporting to
    // anyone.
    onRewardDone_ = std::move(onDone);
    refresh();
}

void LocalAds::openPrivacyPolicy() {
    World* w = world();
    UrlOpener* url = w ? w->services().url : nullptr;
    // Checked left to right, so open() is called only with an opener and a non-empty address; each
    // way of failing ends in the same warning.
    if (!url || opts_.privacyPolicyUrl.empty() || !url->open(opts_.privacyPolicyUrl))
        log::warning("could not open the privacy policy \"" + opts_.privacyPolicyUrl + "\"");
}

void LocalAds::bannerScreenRect(int screenW, int screenH, Vec2& min, Vec2& max) {
    // Canvas units to pixels, by height alone. At 1920x1080 the unit is 1 and the banner spans x
    // 470 to 1450, y 0 to 118; at 1280x720 the unit is 2/3 and it is about 79 pixels high.
    const float unit = static_cast<float>(screenH) / 1080.f;
    const float halfW = kBannerWidth * unit / 2;
    min = {static_cast<float>(screenW) / 2 - halfW, 0};
    max = {static_cast<float>(screenW) / 2 + halfW, kBannerHeight * unit};
}

void LocalAds::mrecScreenRect(int screenW, int screenH, Vec2& min, Vec2& max) {
    (void)screenW;
    const float unit = static_cast<float>(screenH) / 1080.f;
    // The width plays no part, as the box hangs from the left edge. At 1080 high the middle is 540
    // + 40 = 580, giving x 36 to 556 and y 360 to 800.
    const float midY = static_cast<float>(screenH) / 2 + kMrecRaise * unit;
    min = {kMrecLeft * unit, midY - kMrecHeight * unit / 2};
    max = {(kMrecLeft + kMrecWidth) * unit, midY + kMrecHeight * unit / 2};
}

// Tells what is really active, not what is wanted: false while another ad hides the banner.
bool LocalAds::bannerOnScreen() const {
    const GameObject* b = views_->banner.get();
    return b && b->activeSelf();
}

bool LocalAds::mrecOnScreen() const {
    const GameObject* m = views_->mrec.get();
    return m && m->activeSelf();
}

// Closing by hand never earns the reward. With no ad up it does nothing, so a second press is
// harmless.
void LocalAds::closeFullScreen() {
    if (full_ == FullScreen::None) return;
    endFullScreen(false);
}

// The shared end of both full-screen kinds. The state is cleared first, so the refresh() at the
// end hides the ad and brings back a wanted banner or MREC.
void LocalAds::endFullScreen(bool rewarded) {
    const FullScreen was = full_;
    full_ = FullScreen::None;
    fullElapsed_ = 0;
    if (was == FullScreen::Interstitial) {
        // Only an interstitial restarts the wait: closed at 40 s with the default cap of 30, the
        // next is ready at 70.
        readyAt_ = now_ + opts_.frequencyCapSeconds;
        log::info("test ad: interstitial \"" + placement_ + "\" closed");
    } else if (was == FullScreen::Rewarded) {
        log::info("test ad: rewarded \"" + placement_ + (rewarded ? "\" watched" : "\" skipped"));
        if (auto done = std::exchange(onRewardDone_, {})) due_.push_back([done, rewarded] { done(rewarded); });
    }
    refresh();
}

void LocalAds::update(double dt) {
    // The clock moves before the callbacks run, so a callback asking for readiness sees this
    // frame's time.
    now_ += dt;
    // Callbacks queued last frame run first, so none ever runs inside the call that asked.
    auto due = std::exchange(due_, {});
    // Runs from a local list: a callback may ask for another ad, and what that queues lands in the
    // emptied due_ for the next update.
    for (auto& fn : due) fn();
    if (full_ != FullScreen::None) {
        // An ad opened by a callback just above already counts this frame's time.
        fullElapsed_ += dt;
        // Running out the time is the only way to a reward. endFullScreen() refreshes by itself,
        // so refresh() is called here only while the ad goes on.
        if (full_ == FullScreen::Rewarded && fullElapsed_ >= opts_.rewardedSeconds) endFullScreen(true);
        else if (full_ == FullScreen::Interstitial && fullElapsed_ >= opts_.interstitialMaxSeconds) endFullScreen(false);
        else refresh();
    }
}

}  // namespace cb

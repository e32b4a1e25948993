#pragma once
// The ad provider of the desktop program: test ads drawn by the game itself,
// each clearly labelled "Test ad", on a canvas kept across scenes.
//
//   services.ads = &localAds;      // nothing else to set up
//
// - Banner: a strip along the bottom edge. MREC: a box at the left edge; the
//   banner steps aside while it shows. Full-screen ads hide both; never more
//   than one ad is on screen.
// - Interstitial: ready `loadSeconds` after the ads start loading (the first
//   call of any kind), and again `frequencyCapSeconds` after one has closed.
//   Its close button, a picture of a cross, appears after `closeButtonSeconds`
//   (never more than 5 s); it also closes by itself after
//   `interstitialMaxSeconds`, so it never traps a child.
// - Rewarded: a countdown of `rewardedSeconds`, then the reward; a skip
//   button appears after `rewardedSkipSeconds` and ends it without one.
//   The callback always comes later, from the frame (main thread), never
//   inside showRewarded; a request while a full-screen ad shows ends at once,
//   unrewarded, at the next frame.
// - While a full-screen ad shows, coversGame() is true and the game stands still.
// - The privacy page opens through the World's UrlOpener service.
// Times are the game's unscaled seconds, so headless runs replay exactly.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"

namespace cb {

class World;
class GameObject;
class Text;

class LocalAds : public Ads {
public:
    struct Options {
        double loadSeconds = 3;
        double frequencyCapSeconds = 30;
        double closeButtonSeconds = 2.5;
        double interstitialMaxSeconds = 12;
        double rewardedSeconds = 5;
        double rewardedSkipSeconds = 2;
        std::string privacyPolicyUrl;  // empty: there is no privacy page to open
        std::string pictureSprite;     // shown on the MREC and full-screen ads; empty: none
    };
    enum class FullScreen { None, Interstitial, Rewarded };
    static constexpr double kMaxCloseSeconds = 5;

    LocalAds();
    explicit LocalAds(Options opts);
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    /// The banner strip, bottom centre, in units of the ads' canvas, which is
    /// always 1080 units high; the layout of every scene keeps what a child
    /// presses clear of it.
    static constexpr float kBannerWidth = 980, kBannerHeight = 118;
    /// The MREC box at the left edge: size and its middle's offset from the left edge's middle.
    static constexpr float kMrecWidth = 520, kMrecHeight = 440, kMrecLeft = 36, kMrecRaise = 40;
    /// The banner's rectangle on a screen of this size, in pixels from the
    /// bottom-left corner.
    static void bannerScreenRect(int screenW, int screenH, Vec2& min, Vec2& max);
    /// The banner strip's share of the screen's height.
    static constexpr float bannerShare() { return kBannerHeight / 1080.f; }
    /// The MREC's rectangle, likewise.
    static void mrecScreenRect(int screenW, int screenH, Vec2& min, Vec2& max);

    /// The World the ads show in; until then they only keep their state.
    void attach(World& w);

    void showBanner() override;
    void hideBanner() override;
    void showMrec() override;
    void hideMrec() override;
    bool isInterstitialReady() override;
    void showInterstitial(const std::string& placement) override;
    void showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) override;
    void openPrivacyPolicy() override;
    bool coversGame() const override { return full_ != FullScreen::None; }
    bool adOnScreen() const override { return mrecOnScreen() || coversGame(); }

    // What is on screen (tests, autoplay).
    bool bannerOnScreen() const;
    bool mrecOnScreen() const;
    FullScreen fullScreen() const { return full_; }
    /// Presses the full-screen ad's close (or skip) button, whether it shows yet or not.
    void closeFullScreen();

    /// Advances the ads' clock; the overlay calls it every frame.
    void update(double dt);

private:
    struct Views;
    World* world() { return world_; }
    void ensureOverlay();
    void decodePicturesAhead(World& w, const GameObject& root);
    void startLoading();
    void refresh();
    void endFullScreen(bool rewarded);

    Options opts_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<Views> views_;
    World* world_ = nullptr;
    World* builtFor_ = nullptr;
    double now_ = 0;
    double readyAt_ = -1;  // <0: not loading yet
    bool bannerWanted_ = false;
    bool mrecWanted_ = false;
    FullScreen full_ = FullScreen::None;
    double fullElapsed_ = 0;
    std::string placement_;
    std::function<void(bool)> onRewardDone_;
    std::vector<std::function<void()>> due_;  // callbacks for the next frame
};

}  // namespace cb

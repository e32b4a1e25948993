// The desktop's test ads: one on screen at a time, the interstitial's
// readiness rule, the rewarded ad's callback, and the review dialog.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalReviewPrompt.h"
#include "support/Harness.h"

using cb::LocalAds;

namespace {

// Steps a Harness through simulated time and asks LocalAds what is on screen, through its getters
// and through the objects it puts in the world. Each test attaches the ads to a new Harness world
// before showing anything. These options shorten the timers to a few seconds, and the waits in the
// tests sit just before or just after them, so a changed value here needs changed waits there. The
// last test drives the review dialog in the same way and reads the opened addresses from the
// Harness services.
LocalAds::Options quick() {
    LocalAds::Options o;
    o.privacyPolicyUrl = "https://example.org/cakebake/privacy";
    o.loadSeconds = 1;
    o.frequencyCapSeconds = 10;
    o.closeButtonSeconds = 2;
    o.interstitialMaxSeconds = 6;
    o.rewardedSeconds = 3;
    o.rewardedSkipSeconds = 1;
    return o;
}

// An object can exist while hidden, so both are checked. exists() comes first so that find() is
// only asked for a path that is there.
bool showing(Harness& h, const char* path) { return h.exists(path) && h.find(path)->activeInHierarchy(); }

}  // namespace

TEST(LocalAds, NeverMoreThanOneOnScreen) {
    Harness h;
    LocalAds ads(quick());
    ads.attach(h.world());
    ads.showBanner();
    h.runFrames(1);
    EXPECT_TRUE(ads.bannerOnScreen());
    EXPECT_TRUE(showing(h, "TestAds/Banner"));
    // The banner is still wanted but gives way. It returns below once the MREC is hidden.
    ads.showMrec();
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_TRUE(ads.mrecOnScreen());
    // Longer than the 1 s load time, so the interstitial is ready to show.
    h.runFor(1.5);
    ads.showInterstitial("SceneComplete");
    EXPECT_EQ(ads.fullScreen(), LocalAds::FullScreen::Interstitial);
    EXPECT_FALSE(ads.bannerOnScreen());
    EXPECT_FALSE(ads.mrecOnScreen());
    ads.closeFullScreen();
    EXPECT_TRUE(ads.mrecOnScreen()) << "the MREC comes back, still above the banner";
    ads.hideMrec();
    EXPECT_TRUE(ads.bannerOnScreen());
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerOnScreen());
}

TEST(LocalAds, InterstitialReadinessAndCloseButton) {
    Harness h;
    LocalAds ads(quick());
    ads.attach(h.world());
    EXPECT_FALSE(ads.isInterstitialReady()) << "still loading";
    ads.showInterstitial("SceneComplete");
    EXPECT_EQ(ads.fullScreen(), LocalAds::FullScreen::None);
    h.runFor(1.05);
    ASSERT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial("SceneComplete");
    EXPECT_FALSE(ads.isInterstitialReady()) << "one at a time";
    h.runFor(1.9);
    EXPECT_FALSE(showing(h, "TestAds/Interstitial/Close"));
    h.runFor(0.2);
    ASSERT_TRUE(showing(h, "TestAds/Interstitial/Close"));
    h.tap("TestAds/Interstitial/Close");
    EXPECT_EQ(ads.fullScreen(), LocalAds::FullScreen::None);
    // The cap runs from the closing, not the showing: the ad has been up for about 2.1 s, so some
    // 12 s after it was shown it is still held back.
    h.runFor(9.9);
    EXPECT_FALSE(ads.isInterstitialReady()) << "frequency cap";
    h.runFor(0.2);
    EXPECT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial("SceneComplete");
    h.runFor(6.1);
    EXPECT_EQ(ads.fullScreen(), LocalAds::FullScreen::None) << "it closes by itself";
}

TEST(LocalAds, RewardedCallbackComesLaterFromTheFrame) {
    struct Case { const char* what; bool skip; bool busy; bool want; };
    const Case cases[] = {
        {"watched", false, false, true},
        {"skipped", true, false, false},
        {"another ad on screen", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        LocalAds ads(quick());
        ads.attach(h.world());
        if (c.busy) {
            // This ad stays up and makes the request below fail. It also shows that a null
            // callback is accepted.
            ads.showRewarded("Other", nullptr);
            h.runFrames(1);
        }
        // Empty means not called yet, which a plain bool could not tell from a call with false.
        std::optional<bool> got;
        ads.showRewarded("PinkDollLock", [&](bool done) { got = done; });
        EXPECT_FALSE(got) << "never inside the call";
        if (c.skip) {
            h.runFor(1.1);
            h.tap("TestAds/Rewarded/Close");
        }
        // A refusal is reported almost at once, while a watched ad must run its full 3 s.
        h.runFor(c.busy ? 0.1 : 3.1);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.want);
    }
}

TEST(LocalAds, PrivacyPageAndReviewDialogOpenThroughTheUrlService) {
    Harness h;
    LocalAds ads(quick());
    ads.attach(h.world());
    ads.openPrivacyPolicy();
    cb::LocalReviewPrompt::Options ro;
    ro.storePageUrl = "https://example.org/cakebake";
    cb::LocalReviewPrompt review(ro);
    review.attach(h.world());
    review.request();
    review.request();  // one dialog at a time
    h.runFrames(1);
    EXPECT_TRUE(review.onScreen());
    h.tap("ReviewPrompt/Dialog/Rate");
    EXPECT_FALSE(review.onScreen());
    // Two requests led to one store page, so the second was dropped and not queued.
    EXPECT_EQ(h.services().url.opened,
              (std::vector<std::string>{"https://example.org/cakebake/privacy", "https://example.org/cakebake"}));
    review.request();
    // Nobody taps this time, so the dialog has to go away by itself.
    h.runFor(15.1);
    EXPECT_FALSE(review.onScreen()) << "it never holds up play";
}

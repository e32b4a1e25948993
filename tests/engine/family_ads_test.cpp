// The family rules of the ad layer (in play time), and the game standing
// still while a full-screen ad covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"
#include "engine/services/FamilyAds.h"
#include "engine/services/local/LocalAds.h"
#include "engine/tween/TweenManager.h"
#include "support/Harness.h"

using cb::FamilyAds;
using cb::LocalAds;

namespace {

// Counts the interstitials that got through to the provider. Other recorded calls are skipped, as
// the entry must begin with this prefix.
int shown(const cb::RecordingAds& ads) {
    int n = 0;
    for (const std::string& c : ads.calls) n += c.rfind("showInterstitial:", 0) == 0;
    return n;
}

}  // namespace

// Runs each case on a clock the test sets by hand, and checks at each moment both the layer's
// answer and what reached the provider.
TEST(FamilyAds, FullScreenAdsWaitForTheQuietStartAFinishedStationAndTheGap) {
    // Each case: moments (play seconds) at which the game asks, and which of them get an ad.
    struct Ask { double at; bool stationBefore; bool shows; };
    struct Case { const char* what; FamilyAds::Rules rules; std::vector<Ask> asks; };
    // Empty rules mean the layer's defaults. A finished station is remembered: noted at 10 s, it
    // still counts at 180. The gap runs from the last ad shown, so after 181 the next may come at
    // 361. In the last case 30 is the quiet start, 60 the gap, and false drops the need for a
    // station, so 30 is followed by 90.
    const Case cases[] = {
        {"none in the first three minutes, even after a station",
         {},
         {{10, true, false}, {179.9, false, false}, {180, false, true}}},
        {"none before a station is finished",
         {},
         {{200, false, false}, {400, false, false}, {401, true, true}}},
        {"at most one every three minutes",
         {},
         {{181, true, true}, {200, false, false}, {360.9, false, false}, {361, false, true}, {400, false, false}}},
        {"the limits are the layer's settings",
         {30, 60, false},
         {{29, false, false}, {30, false, true}, {89, false, false}, {90, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new provider and layer for each case, so no gap or finished station carries over.
        cb::RecordingAds provider;
        double now = 0;
        // The layer reads the time through this function, so assigning now moves its clock.
        FamilyAds ads(provider, c.rules, [&] { return now; });
        for (const Ask& a : c.asks) {
            SCOPED_TRACE("at " + std::to_string(a.at));
            now = a.at;
            if (a.stationBefore) ads.noteStationFinished();
            // The provider's record grows through the case, so only the difference belongs to this
            // moment.
            const int before = shown(provider);
            EXPECT_EQ(ads.isInterstitialReady(), a.shows);
            // Called even when the layer has just said no, since it must hold the ad back by
            // itself and not rely on the caller asking first.
            ads.showInterstitial("SceneComplete");
            EXPECT_EQ(shown(provider) - before, a.shows ? 1 : 0);
        }
    }
}

TEST(FamilyAds, AnAdTheProviderCouldNotShowDoesNotStartTheGap) {
    cb::RecordingAds provider;
    double now = 200;
    FamilyAds ads(provider, {}, [&] { return now; });
    // At 200 s and with a station finished, the rules allow an ad, so the refusal below can come
    // only from the provider.
    ads.noteStationFinished();
    provider.interstitialReady = false;
    EXPECT_FALSE(ads.isInterstitialReady());
    ads.showInterstitial("SceneComplete");
    provider.interstitialReady = true;
    // Ten seconds after the failed try, far inside the default gap of three minutes. Had that try
    // counted as an ad, this moment would be refused.
    now = 210;
    EXPECT_TRUE(ads.isInterstitialReady());
}

namespace {
// A routine that adds one step each time it is resumed, so an unchanged count shows that routines
// were not run.
struct Counter : cb::Component {
    int steps = 0;
    cb::Routine Tick() {
        for (;;) {
            ++steps;
            co_await cb::NextFrame();
        }
    }
};
}  // namespace

TEST(FamilyAds, TheGameStandsStillUnderAFullScreenAdAndGoesOnAfterIt) {
    Harness h;
    LocalAds::Options o;
    // With no loading time, the ad can cover the game as soon as it is asked for.
    o.loadSeconds = 0;
    LocalAds local(o);
    local.attach(h.world());
    // Replaces the harness's own ad service with the one under test.
    h.services().services.ads = &local;
    cb::GameObject* obj = h.world().activeScene()->root().createChild("Thing");
    auto* counter = obj->AddComponent<Counter>();
    counter->StartRoutine(counter->Tick());
    // Tween and sound both last far longer than the test plays, so neither can stand still merely
    // because it has ended.
    h.world().tweens().localMoveX(obj->transform(), 10, 10);
    cb::AudioClip clip;
    clip.name = "hum";
    clip.duration = 30;
    h.world().audio().play(clip, 1, false);
    // The cast is unchecked and holds only as long as the harness runs on the silent backend.
    auto& silent = static_cast<cb::SilentAudio&>(h.world().audio());
    h.runFor(1);

    local.showInterstitial("SceneComplete");
    ASSERT_TRUE(local.coversGame());
    // Taken after the ad is up and compared exactly below, so even one frame of progress would
    // show.
    const double t = h.world().time();
    const float x = obj->transform().localPosition().x;
    const int steps = counter->steps;
    const double left = silent.voices().at(0).remaining;
    h.runFor(2);
    EXPECT_EQ(h.world().time(), t) << "game time";
    EXPECT_EQ(obj->transform().localPosition().x, x) << "tweens";
    EXPECT_EQ(counter->steps, steps) << "routines";
    EXPECT_TRUE(h.world().audio().paused());
    EXPECT_EQ(silent.voices().at(0).remaining, left) << "sounds hold";

    local.closeFullScreen();
    // Game, tween, routine and sound must each move on from the values held above, not stay frozen
    // once the ad is closed.
    h.runFor(1);
    EXPECT_FALSE(h.world().audio().paused());
    EXPECT_GT(h.world().time(), t);
    EXPECT_GT(obj->transform().localPosition().x, x);
    EXPECT_GT(counter->steps, steps);
    EXPECT_LT(silent.voices().at(0).remaining, left);
}

TEST(FamilyAds, AFullScreenAdCanAlwaysBeClosedWithinFiveSeconds) {
    Harness h;
    LocalAds::Options o;
    o.loadSeconds = 0;
    o.closeButtonSeconds = 30;  // a provider asking for longer is held to five
    // Far beyond the time tested, so the ad cannot close by itself before the button is tapped.
    o.interstitialMaxSeconds = 60;
    LocalAds local(o);
    local.attach(h.world());
    h.services().services.ads = &local;
    local.showInterstitial("SceneComplete");
    // Together with the 0.2 s below this passes the five-second mark. The button's delay has to
    // run although game time stands still under the ad.
    h.runFor(4.9);
    EXPECT_FALSE(h.find("TestAds/Interstitial/Close")->activeInHierarchy());
    h.runFor(0.2);
    // Asserted rather than expected, because the tap below needs the button to be there.
    ASSERT_TRUE(h.find("TestAds/Interstitial/Close")->activeInHierarchy());
    EXPECT_TRUE(h.find("TestAds/Interstitial/Card/Badge")->activeInHierarchy()) << "labelled as an ad";
    h.tap("TestAds/Interstitial/Close");
    EXPECT_FALSE(local.coversGame());
}

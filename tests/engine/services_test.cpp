// The service bundle and its test doubles: the vibration preference rule, and
// the recording that later game tests rely on (order, deferred rewards).
#include <gtest/gtest.h>

#include "engine/services/RecordingServices.h"

namespace cb {
namespace {

// Every row builds a new TestServices, so no stored pref or recorded request carries over. A
// request reaches the recorder only if the pref reads as zero and the length is above zero.
TEST(Haptics, SkipsRequestsWhileVibrationPrefIsNonzero) {
    struct Case {
        const char* name;
        bool setPref;
        int pref;
        int ms;
        std::vector<int> expected;
    };
    // A missing pref acts like a stored 0, and -3 blocks just as 1 does. The two length rows leave
    // the pref unset, so only the length can explain their empty result.
    const Case cases[] = {
        {"no pref", false, 0, 20, {20}},
        {"pref zero", true, 0, 8, {8}},
        {"pref one", true, 1, 8, {}},
        {"pref negative", true, -3, 10, {}},
        {"no length", false, 0, 0, {}},
        {"negative length", false, 0, -5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServices t;
        // Must match the key given to the store below; with another key the nonzero prefs would go
        // unseen and those rows would record a request.
        t.services.vibrationOffKey = "VibrationPref";
        if (c.setPref) t.store.SetInt("VibrationPref", c.pref);
        t.haptics().vibrate(c.ms);
        EXPECT_EQ(t.vibration.requests, c.expected);
    }

    // The pref is read at each request, not when the helper is made.
    TestServices t;
    t.services.vibrationOffKey = "VibrationPref";
    // One helper serves all three requests; making a new one each time would hide a pref value
    // cached at construction.
    Haptics h = t.haptics();
    h.vibrate(8);
    t.store.SetInt("VibrationPref", 1);
    h.vibrate(8);
    // Of the requests 8, 8 and 10 only the middle one is dropped. The different last length shows
    // that the request after the delete got through, not the second 8.
    t.store.DeleteKey("VibrationPref");
    h.vibrate(10);
    EXPECT_EQ(t.vibration.requests, (std::vector<int>{8, 10}));
}

// The doubles share one journal, which keeps the order of calls across services. Arguments follow
// a colon, and the parts of an event are joined by commas.
TEST(TestServices, RecordsCallsOfEveryServiceInOneOrderedJournal) {
    TestServices t;
    // Fatal on failure, because the lines below dereference the service pointers.
    ASSERT_TRUE(t.services.complete());
    Services& s = t.services;
    s.ads->showBanner();
    s.ads->showMrec();
    s.analytics->customEvent({"Progression", "Level_3", "Complete"});
    s.ads->hideMrec();
    s.device->setNeverSleep();
    s.haptics().vibrate(20);
    s.review->request();
    EXPECT_TRUE(s.url->open("https://example.org/cakebake"));
    s.ads->showInterstitial("SceneComplete");
    s.ads->openPrivacyPolicy();

    // Compares the whole list, so an extra, missing or reordered call fails the test.
    EXPECT_EQ(t.journal, (std::vector<std::string>{
                             "ads.showBanner",
                             "ads.showMrec",
                             "analytics.customEvent:Progression,Level_3,Complete",
                             "ads.hideMrec",
                             "device.setSleepTimeout:-1",
                             "vibration.vibrate:20",
                             "review.request",
                             "url.open:https://example.org/cakebake",
                             "ads.showInterstitial:SceneComplete",
                             "ads.openPrivacyPolicy",
                         }));
    // The ads double also keeps its own list, where entries have no "ads." prefix.
    EXPECT_EQ(t.ads.calls.front(), "showBanner");
    EXPECT_TRUE(t.ads.bannerVisible);
    EXPECT_FALSE(t.ads.mrecVisible);
    EXPECT_EQ(t.analytics.events, (std::vector<std::vector<std::string>>{{"Progression", "Level_3", "Complete"}}));
    EXPECT_EQ(t.device.sleepTimeout(), DeviceInfo::kNeverSleep);
    EXPECT_EQ(t.review.requests, 1);
}

// showRewarded only queues its callback; finishRewarded runs the oldest one with the given result
// and returns false once none is left.
TEST(RecordingAds, DeliversRewardsOnlyWhenTheTestFinishesThem) {
    TestServices t;
    std::vector<std::string> got;
    t.ads.showRewarded("PinkDollLock", [&](bool done) { got.push_back(std::string("pink:") + (done ? "1" : "0")); });
    t.ads.showRewarded("BlueDollLock", [&](bool done) {
        got.push_back(std::string("blue:") + (done ? "1" : "0"));
        // Runs while finishRewarded is still on the stack, so the queue has to accept a new entry
        // during a callback.
        t.ads.showRewarded("again", [&](bool) { got.push_back("again"); });  // shown from inside a callback
    });
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(t.ads.pendingRewarded(), 2u);
    EXPECT_EQ(t.ads.pendingPlacement(), "PinkDollLock");

    // A skipped ad still calls back, with false, hence "pink:0".
    EXPECT_TRUE(t.ads.finishRewarded(false));
    EXPECT_TRUE(t.ads.finishRewarded(true));
    EXPECT_EQ(got, (std::vector<std::string>{"pink:0", "blue:1"}));
    // Two were queued and two finished; the one left was added by the blue callback.
    ASSERT_EQ(t.ads.pendingRewarded(), 1u);
    EXPECT_TRUE(t.ads.finishRewarded(true));
    EXPECT_FALSE(t.ads.finishRewarded(true));
    // "rewardedDone:BlueDollLock" comes before "showRewarded:again" because the result is logged
    // before the callback runs.
    EXPECT_EQ(t.ads.calls, (std::vector<std::string>{
                               "showRewarded:PinkDollLock",
                               "showRewarded:BlueDollLock",
                               "rewardedDone:PinkDollLock:skipped",
                               "rewardedDone:BlueDollLock:completed",
                               "showRewarded:again",
                               "rewardedDone:again:completed",
                           }));
}

}  // namespace
}  // namespace cb

#include "engine/platform/LocalServices.h"

namespace cb {
namespace {

TEST(UrlOpener, OnlyWebAndMailAddressesAndTheGamesOwnPagesAreOpened) {
    struct Case { const char* url; bool opens; };
    // The name privacy.html alone is not enough: a "..", a host in a file address, a leading slash
    // or a query each gets it refused. A web scheme does not excuse a line break either.
    const Case cases[] = {
        {"https://example.org/page", true},
        {"http://example.org/", true},
        {"mailto:someone@example.org", true},
        {"file:///opt/cake%20bake/assets/pages/privacy.html", true},
        {"privacy.html", true},
        {"pages/privacy.html", true},
        {"file:///opt/assets/../../etc/privacy.html", false},
        {"file:///etc/passwd", false},
        {"file://host/share/privacy.html", false},
        {"/privacy.html", false},
        {"../privacy.html", false},
        {"javascript:alert(1)", false},
        {"privacy.html?x=<script>", false},
        {"https://example.org/\nline", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(openableAddress(c.url), c.opens) << c.url;
}

}  // namespace
}  // namespace cb

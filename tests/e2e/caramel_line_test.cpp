// From a fresh install: launch, Play, and the autoplay player follows the
// hints through the whole caramel cake to the gift box and Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "support/Harness.h"
#include "support/PlayRecord.h"

using cb::test::prefixed;
using cb::test::scenesLoaded;

TEST(CaramelLine, FromLaunchToTheGiftBoxAndNext) {
    Harness h("Splash");
    AutoPlayer p(1);
    while (!p.finished() && !p.stuck() && h.world().time() < 900) {
        p.beforeFrame(h.world());
        h.runFrames(1);
    }
    ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");

    const std::vector<std::string> line{"Splash",      "Mainmenu",        "LoadingScene",
                                        "1.CaramelMaking", "LoadingScene", "2.CaramelCone",
                                        "LoadingScene", "BatterMake",      "LoadingScene",
                                        "OvenBake",     "LoadingScene",    "3.CaramelCreamCake",
                                        "LoadingScene", "4.CreamDecor",    "LoadingScene"};
    std::vector<std::string> seen = scenesLoaded(h);
    ASSERT_GE(seen.size(), line.size()) << ::testing::PrintToString(seen);
    seen.resize(line.size());
    EXPECT_EQ(seen, line);

    const cb::PrefsStore& store = h.services().store;
    EXPECT_EQ(store.GetInt("VisibleLevels"), 2);
    EXPECT_EQ(store.GetInt("Levels"), 1);
    EXPECT_EQ(store.GetInt("firsttime"), 1);
    EXPECT_EQ(store.GetInt("PinkDollLock"), 1);

    EXPECT_EQ(cb::test::progression(h), (std::vector<std::vector<std::string>>{{"Progression", "Level_1", "Start"},
                                                                  {"Progression", "Level_1", "Complete"},
                                                                  {"Progression", "Level_2", "Start"}}));

    // An interstitial at each loading screen between stations (none on the way
    // in from the menu), the MREC over the celebration, hidden by Next; the
    // player stops at Next, before the next loading screen decides.
    const std::vector<std::string> ads = prefixed(h.services().journal, "ads.");
    const std::vector<std::string> interstitials(5, "showInterstitial:SceneComplete");
    std::vector<std::string> shown;
    for (const auto& a : ads)
        if (a.rfind("showInterstitial", 0) == 0) shown.push_back(a);
    EXPECT_EQ(shown, interstitials) << ::testing::PrintToString(ads);
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[ads.size() - 2], "showMrec");
    EXPECT_EQ(ads.back(), "hideMrec");
}

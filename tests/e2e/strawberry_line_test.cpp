// With the strawberry cake as the current level: launch, Play, and the
// autoplay player follows the hints from the first cut to the gift box and Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "support/Harness.h"
#include "support/PlayRecord.h"
#include "support/game/CrossSceneSetup.h"

using cb::test::prefixed;
using cb::test::scenesLoaded;

TEST(StrawberryLine, FromLaunchToTheGiftBoxAndNext) {
    Harness h("Splash");
    // Two cakes done: level index 2 of the table is the strawberry cake.
    h.services().store.SetInt("Levels", 2);
    h.services().store.SetInt("VisibleLevels", 3);
    AutoPlayer p(1);
    while (!p.finished() && !p.stuck() && h.world().time() < 900) {
        p.beforeFrame(h.world());
        h.runFrames(1);
    }
    ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");

    const std::vector<std::string> line{"Splash",       "Mainmenu",          "LoadingScene", "1.StrawberryCut",
                                        "LoadingScene", "2.StrawberryBlend", "LoadingScene", "BatterMake",
                                        "LoadingScene", "OvenBake",          "LoadingScene", "3.StrawberryDecor",
                                        "LoadingScene"};
    std::vector<std::string> seen = scenesLoaded(h);
    ASSERT_GE(seen.size(), line.size()) << ::testing::PrintToString(seen);
    seen.resize(line.size());
    EXPECT_EQ(seen, line);

    const cb::PrefsStore& store = h.services().store;
    EXPECT_EQ(store.GetInt("VisibleLevels"), 4);
    EXPECT_EQ(store.GetInt("Levels"), 3);
    EXPECT_EQ(store.GetInt("firsttime"), 1);
    EXPECT_EQ(store.GetInt("BlueDollLock"), 1);
    EXPECT_EQ(store.GetInt("PinkDollLock"), 0) << "only the strawberry cake's own lock";
    EXPECT_FLOAT_EQ(crossScene(h.world()).Cont_Pos, 423.83f);
    EXPECT_EQ(crossScene(h.world()).LoadScene, "1.Dollpondant") << "the next level is the blue doll";

    std::vector<std::vector<std::string>> progression;
    for (const auto& e : h.services().analytics.events)
        if (!e.empty() && e[0] == "Progression") progression.push_back(e);
    EXPECT_EQ(progression, (std::vector<std::vector<std::string>>{{"Progression", "Level_3", "Start"},
                                                                  {"Progression", "Level_3", "Complete"},
                                                                  {"Progression", "Level_4", "Start"}}));

    // An interstitial at each loading screen between stations (none on the way
    // in from the menu), the MREC over the celebration, hidden by Next; the
    // review prompt offered once, with the end buttons.
    const std::vector<std::string> ads = prefixed(h.services().journal, "ads.");
    std::vector<std::string> shown;
    for (const auto& a : ads)
        if (a.rfind("showInterstitial", 0) == 0) shown.push_back(a);
    EXPECT_EQ(shown, std::vector<std::string>(4, "showInterstitial:SceneComplete")) << ::testing::PrintToString(ads);
    ASSERT_GE(ads.size(), 2u);
    EXPECT_EQ(ads[ads.size() - 2], "showMrec");
    EXPECT_EQ(ads.back(), "hideMrec");
    EXPECT_EQ(h.services().review.requests, 1);
}

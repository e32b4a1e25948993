// From the main menu at each doll's level, the autoplay player follows the
// hints through the whole doll cake, fondant to gift box, and presses Next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "support/Harness.h"
#include "support/PlayRecord.h"
#include "support/game/CrossSceneSetup.h"

using cb::test::prefixed;
using cb::test::scenesLoaded;

// Plays one whole run per table row in a harness of its own, starting from stored progress. It
// then checks what the run left behind: scenes loaded, log, saved keys, cross-scene state,
// progression events and ad calls. The dolls share their first five stations, so a row holds just
// the last station and what Next should leave.
TEST(DollLine, EachDollFromTheMenuToTheGiftBoxAndNext) {
    struct Case {
        int level;  // where the level table has this doll
        const char* decoration;
        const char* lock;
        float contPos;
        const char* nextScene;
    };
    const Case cases[] = {{1, "4.PinkDollDecor", "StrawberryLock", 580, "1.StrawberryCut"},
                          {3, "6.BlueDollDecor", "YellowDollLock", 840, "1.Dollpondant"},
                          {4, "5.YellowDollDecor", "Yellow2DollLock", 840, "1.Dollpondant"},
                          {5, "5.Yellow2DollDecor", "Yellow2DollLock", 0, "1.CaramelMaking"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decoration);
        Harness h("Splash");
        cb::PrefsStore& store = h.services().store;
        // A player who has finished the cakes before this one.
        store.SetInt("VisibleLevels", c.level + 1);
        // Set before the first frame runs. For level 3 the store starts with VisibleLevels 4 and
        // Levels 3.
        store.SetInt("Levels", c.level);
        AutoPlayer p(1);
        // The limit is 900 seconds of world time, not of real time. The player acts before each
        // frame, so that frame sees its input.
        while (!p.finished() && !p.stuck() && h.world().time() < 900) {
            p.beforeFrame(h.world());
            h.runFrames(1);
        }
        // A failure here leaves the whole test, so the dolls after this one are not played.
        ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");

        const std::vector<std::string> line{"Splash",       "Mainmenu",        "LoadingScene",   "1.Dollpondant",
                                            "LoadingScene", "BatterMake",      "LoadingScene",   "OvenBake",
                                            "LoadingScene", "2.DollCakeCream", "LoadingScene",   "3.BlueDollDressShape",
                                            "LoadingScene", c.decoration,      "LoadingScene"};
        std::vector<std::string> seen = scenesLoaded(h);
        // Checked before the resize, which would pad a short run with empty names. Scenes past the
        // fifteenth are cut off and not compared.
        ASSERT_GE(seen.size(), line.size()) << ::testing::PrintToString(seen);
        seen.resize(line.size());
        EXPECT_EQ(seen, line);
        EXPECT_TRUE(h.log().texts(cb::LogLevel::Warning).empty())
            << ::testing::PrintToString(h.log().texts(cb::LogLevel::Warning));
        EXPECT_TRUE(h.log().texts(cb::LogLevel::Error).empty())
            << ::testing::PrintToString(h.log().texts(cb::LogLevel::Error));

        EXPECT_EQ(store.GetInt("VisibleLevels"), c.level + 2);
        // Levels wraps after the sixth cake while VisibleLevels keeps counting: level 5 ends with
        // Levels 0 and VisibleLevels 7.
        EXPECT_EQ(store.GetInt("Levels"), (c.level + 1) % 6);
        EXPECT_EQ(store.GetInt("firsttime"), 1);
        EXPECT_EQ(store.GetInt(c.lock), 1);
        // Exact float comparison holds because the expected positions are whole numbers.
        EXPECT_EQ(crossScene(h.world()).Cont_Pos, c.contPos);
        EXPECT_EQ(crossScene(h.world()).LoadScene, c.nextScene);

        const std::string played = "Level_" + std::to_string(c.level + 1);
        // Event names count from one and do not wrap, so level 5 completes Level_6 and starts
        // Level_7.
        const std::string next = "Level_" + std::to_string(c.level + 2);
        EXPECT_EQ(cb::test::progression(h), (std::vector<std::vector<std::string>>{{"Progression", played, "Start"},
                                                                      {"Progression", played, "Complete"},
                                                                      {"Progression", next, "Start"}}));

        // An interstitial at each loading screen between stations, the MREC
        // over the celebration, hidden by Next.
        const std::vector<std::string> ads = prefixed(h.services().journal, "ads.");
        std::vector<std::string> shown;
        for (const auto& a : ads)
            if (a.rfind("showInterstitial", 0) == 0) shown.push_back(a);
        // Six stations have five loading screens between them; the first and last LoadingScene in
        // the line add none.
        EXPECT_EQ(shown, std::vector<std::string>(5, "showInterstitial:SceneComplete")) << ::testing::PrintToString(ads);
        // Guards the index below, since size() - 2 would wrap around on a shorter list.
        ASSERT_GE(ads.size(), 2u);
        EXPECT_EQ(ads[ads.size() - 2], "showMrec");
        EXPECT_EQ(ads.back(), "hideMrec");
    }
}

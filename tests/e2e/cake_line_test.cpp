// Each cake from launch: with that cake as the current level, Play, and the
// autoplay player follows the hints through every station of its line to the
// gift box and Next. One table: the caramel cake, the strawberry cake and the
// four doll cakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "support/Harness.h"
#include "support/PlayRecord.h"
#include "support/game/CrossSceneSetup.h"

using cb::test::prefixed;
using cb::test::scenesLoaded;

namespace {

struct Line {
    const char* cake;
    int level;  // where the level table has this cake; 0 is a fresh install
    std::vector<std::string> stations;
    const char* lock;  // what its Next opens
    float listPos;     // where its Next has the selection list open
    const char* nextScene;
    int reviews;  // in-app review prompts offered at its end
};

std::vector<std::string> dollStations(const char* decoration) {
    return {"1.Dollpondant", "BatterMake", "OvenBake", "2.DollCakeCream", "3.BlueDollDressShape", decoration};
}

const char* const kLocks[] = {"PinkDollLock", "BlueDollLock", "StrawberryLock", "YellowDollLock", "Yellow2DollLock"};

}  // namespace

TEST(CakeLine, EachCakeFromLaunchToTheGiftBoxAndNext) {
    const Line lines[] = {
        {"caramel",
         0,
         {"1.CaramelMaking", "2.CaramelCone", "BatterMake", "OvenBake", "3.CaramelCreamCake", "4.CreamDecor"},
         "PinkDollLock",
         1831.6f,
         "1.Dollpondant",
         0},
        {"strawberry",
         2,
         {"1.StrawberryCut", "2.StrawberryBlend", "BatterMake", "OvenBake", "3.StrawberryDecor"},
         "BlueDollLock",
         423.83f,
         "1.Dollpondant",
         1},
        {"pink doll", 1, dollStations("4.PinkDollDecor"), "StrawberryLock", 580, "1.StrawberryCut", 0},
        {"blue doll", 3, dollStations("6.BlueDollDecor"), "YellowDollLock", 840, "1.Dollpondant", 0},
        {"yellow doll", 4, dollStations("5.YellowDollDecor"), "Yellow2DollLock", 840, "1.Dollpondant", 0},
        {"second yellow doll", 5, dollStations("5.Yellow2DollDecor"), "Yellow2DollLock", 0, "1.CaramelMaking", 0},
    };
    for (const Line& c : lines) {
        SCOPED_TRACE(c.cake);
        Harness h("Splash");
        cb::PrefsStore& store = h.services().store;
        if (c.level > 0) {  // a player who has finished the cakes before this one
            store.SetInt("VisibleLevels", c.level + 1);
            store.SetInt("Levels", c.level);
        }
        AutoPlayer p(1);
        while (!p.finished() && !p.stuck() && h.world().time() < 900) {
            p.beforeFrame(h.world());
            h.runFrames(1);
        }
        ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");

        // Every station opens through the loading screen, and so does the next level.
        std::vector<std::string> line{"Splash", "Mainmenu"};
        for (const std::string& station : c.stations) line.insert(line.end(), {"LoadingScene", station});
        line.push_back("LoadingScene");
        std::vector<std::string> seen = scenesLoaded(h);
        ASSERT_GE(seen.size(), line.size()) << ::testing::PrintToString(seen);
        seen.resize(line.size());
        EXPECT_EQ(seen, line);
        EXPECT_TRUE(h.log().texts(cb::LogLevel::Warning).empty())
            << ::testing::PrintToString(h.log().texts(cb::LogLevel::Warning));
        EXPECT_TRUE(h.log().texts(cb::LogLevel::Error).empty())
            << ::testing::PrintToString(h.log().texts(cb::LogLevel::Error));

        EXPECT_EQ(store.GetInt("VisibleLevels"), c.level + 2);
        EXPECT_EQ(store.GetInt("Levels"), (c.level + 1) % 6);
        EXPECT_EQ(store.GetInt("firsttime"), 1);
        for (const char* lock : kLocks)
            EXPECT_EQ(store.GetInt(lock), std::string(lock) == c.lock ? 1 : 0) << lock << ": only the cake's own lock";
        EXPECT_FLOAT_EQ(crossScene(h.world()).Cont_Pos, c.listPos);
        EXPECT_EQ(crossScene(h.world()).LoadScene, c.nextScene) << "the next level's first scene";

        const std::string played = "Level_" + std::to_string(c.level + 1);
        const std::string next = "Level_" + std::to_string(c.level + 2);
        EXPECT_EQ(cb::test::progression(h),
                  (std::vector<std::vector<std::string>>{{"Progression", played, "Start"},
                                                         {"Progression", played, "Complete"},
                                                         {"Progression", next, "Start"}}));

        // An interstitial at each loading screen between stations (none on the
        // way in from the menu), the MREC over the celebration, hidden by Next;
        // the player stops at Next, before the next loading screen decides.
        const std::vector<std::string> ads = prefixed(h.services().journal, "ads.");
        std::vector<std::string> shown;
        for (const auto& a : ads)
            if (a.rfind("showInterstitial", 0) == 0) shown.push_back(a);
        EXPECT_EQ(shown, std::vector<std::string>(c.stations.size() - 1, "showInterstitial:SceneComplete"))
            << ::testing::PrintToString(ads);
        ASSERT_GE(ads.size(), 2u);
        EXPECT_EQ(ads[ads.size() - 2], "showMrec");
        EXPECT_EQ(ads.back(), "hideMrec");
        EXPECT_EQ(h.services().review.requests, c.reviews) << "offered once, at the strawberry cake's end only";
    }
}

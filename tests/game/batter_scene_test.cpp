// The whole batter scene played from its hints alone, as the autoplay player does.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoPlayer.h"
#include "batter_util.h"
#include "game/flow/SplashObj.h"

using namespace batter;

TEST(BatterScene, HintsAloneLeadFromTheEggToTheOven) {
    Harness h("BatterMake");
    SplashObj::LoadScene = "";
    std::vector<std::string> woke;  // the order the completion events bring the stations in
    AutoPlayer player;
    while (h.scene() == "BatterMake" && h.world().time() < 120 && !player.stuck()) {
        player.beforeFrame(h.world());
        h.runFrames(1);
        if (h.scene() != "BatterMake") break;
        for (const char* s : {kSugarStation, kFlourStation, kMixStation, kPourStation})
            if (h.find(s)->activeSelf() && std::find(woke.begin(), woke.end(), s) == woke.end())
                woke.push_back(s);
    }
    EXPECT_FALSE(player.stuck()) << player.stuckReason();
    EXPECT_EQ(h.scene(), "LoadingScene");
    EXPECT_EQ(SplashObj::LoadScene, "OvenBake");
    EXPECT_EQ(woke, (std::vector<std::string>{kSugarStation, kFlourStation, kMixStation, kPourStation}));
    EXPECT_LT(h.world().time(), 40) << "a child following the hints is done well within this";
}

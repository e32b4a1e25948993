// The two stations every cake passes through, played from their hints: the
// batter scene's stations in order, the oven, and the way on to the cake's own
// after-bake scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "game/flow/LevelMenager.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

TEST(BatterAndOven, HintsLeadFromTheEggThroughTheOvenToTheAfterBakeScene) {
    // Two destinations show that the oven hands over to the scene set in AfterBakeScene and not to
    // a fixed one. The value is set by hand because the run opens straight at BatterMake.
    for (const char* after : {"3.CaramelCreamCake", "2.DollCakeCream"}) {
        SCOPED_TRACE(after);
        Harness h("BatterMake");
        crossScene(h.world()).AfterBakeScene = after;
        AutoPlayer player;
        std::vector<std::string> order;  // stations as they wake, then the scenes as they open
        auto note = [&](const std::string& what) {
            // Only a repeat of the last entry is dropped, because LoadingScene must be able to
            // appear twice: before the oven and after it.
            if (order.empty() || order.back() != what) order.push_back(what);
        };
        while (!player.stuck() && h.world().time() < 120) {
            player.beforeFrame(h.world());
            h.runFrames(1);
            if (h.scene() == "BatterMake") {
                // Stations are looked up in the whole list, not just its end: if two were active
                // together, they would otherwise be noted in turn on every frame.
                for (const char* s : {"MakeProcess/EggStation", "MakeProcess/SugarStation", "MakeProcess/FlourStation",
                                      "MakeProcess/MixStation", "PourStation"})
                    if (h.find(s)->activeInHierarchy() && std::find(order.begin(), order.end(), s) == order.end())
                        note(s);
            } else {
                note(h.scene());
            }
            // The first loading screen leads to OvenBake, so the destination is tested too.
            // Stopping here keeps the after-bake scene itself out of the order.
            if (h.scene() == "LoadingScene" && crossScene(h.world()).LoadScene == after) break;
        }
        ASSERT_FALSE(player.stuck()) << player.stuckReason();
        EXPECT_EQ(order, (std::vector<std::string>{"MakeProcess/EggStation", "MakeProcess/SugarStation",
                                                   "MakeProcess/FlourStation", "MakeProcess/MixStation", "PourStation",
                                                   "LoadingScene", "OvenBake", "LoadingScene"}));
        EXPECT_EQ(crossScene(h.world()).LoadScene, after);
        EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
        EXPECT_FALSE(h.services().vibration.requests.empty()) << "the knock and the oven buzz";
    }
}

// Every cake ends the same way, whatever its decoration station: the packing's
// completion event starts the celebration (confetti, the home button gone, one
// MREC), Next and Retry slide in, and each way out writes the progress, hands
// over where to go and opens it. One table: each cake line, each way out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Button.h"
#include "engine/render/RectTransform.h"
#include "game/caramel/CaramelDecor.h"
#include "game/doll/DollDecor.h"
#include "game/strawberry/StrawDecor.h"
#include "support/PlayRecord.h"
#include "support/SceneQueries.h"
#include "support/game/CrossSceneSetup.h"

using cb::test::plays;
using cb::test::showing;

namespace {

constexpr float kEndButtonUp = 200;

template <class Station>
void packingDone(Harness& h) {
    h.get<Station>("DecorStation")->CompleteScene();
}

struct Line {
    const char* scene;
    void (*finish)(Harness&);  // what the packing's completion event calls
    std::optional<int> doll;   // the doll colour handed over, on the doll lines
    int level;                 // the level this cake is played at; 0 is a fresh install
    const char* lock;          // what Next opens
    float listPos;             // where Next has the selection list open
    const char* firstScene;    // where Retry starts again
    const char* nextScene;     // the next level's first scene
    int nextDoll;              // the doll colour of the next level
    int reviews;               // in-app review prompts offered at the end
};

enum class Exit { Next, Retry, SceneButton };

const char* name(Exit e) {
    switch (e) {
        case Exit::Next: return "Next";
        case Exit::Retry: return "Retry";
        case Exit::SceneButton: return "a scene button";
    }
    return "?";
}

}  // namespace

TEST(CakeEnding, EachDecorationCelebratesThenNextRetryOrASceneButtonLeadOn) {
    const auto caramel = packingDone<CaramelDecor>, strawberry = packingDone<StrawDecor>, doll = packingDone<DollDecor>;
    const Line lines[] = {
        {"4.CreamDecor", caramel, {}, 0, "PinkDollLock", 1831.6f, "1.CaramelMaking", "1.Dollpondant", 0, 0},
        {"3.StrawberryDecor", strawberry, {}, 2, "BlueDollLock", 423.83f, "1.StrawberryCut", "1.Dollpondant", 2, 1},
        {"4.PinkDollDecor", doll, 0, 1, "StrawberryLock", 580, "1.Dollpondant", "1.StrawberryCut", 0, 0},
        {"5.YellowDollDecor", doll, 1, 4, "Yellow2DollLock", 840, "1.Dollpondant", "1.Dollpondant", 3, 0},
        {"6.BlueDollDecor", doll, 2, 3, "YellowDollLock", 840, "1.Dollpondant", "1.Dollpondant", 1, 0},
        {"5.Yellow2DollDecor", doll, 3, 5, "Yellow2DollLock", 0, "1.Dollpondant", "1.CaramelMaking", 0, 0},
    };
    for (const Line& c : lines)
        for (Exit exit : {Exit::Next, Exit::Retry, Exit::SceneButton}) {
            // Only the doll decorations have buttons that open another scene.
            if (exit == Exit::SceneButton && !c.doll) continue;
            SCOPED_TRACE(std::string(c.scene) + " " + name(exit));
            Harness h(c.scene, handedOver([&](game::CrossScene& run) {
                          if (c.doll) run.DollCake_Num = *c.doll;
                          run.Cont_Pos = -1;
                      }));
            auto& store = h.services().store;
            if (c.level > 0) {  // a player who has finished the cakes before this one
                store.SetInt("VisibleLevels", c.level + 1);
                store.SetInt("Levels", c.level);
            }
            h.runFor(1.0);
            if (c.doll) {
                DollDecor* st = h.get<DollDecor>("DecorStation");
                EXPECT_EQ(st->Scene_Unlock, c.lock) << "each colour's own lock, from the start";
                EXPECT_EQ(st->Cont_Pos, c.listPos);
            }
            const size_t buzz = h.services().vibration.requests.size();
            const int finalSounds = plays(h, "level_complete");

            // The packing may report twice at once, and once more mid-celebration.
            c.finish(h);
            c.finish(h);
            h.runFor(0.45);
            EXPECT_FALSE(showing(h, "ConfettiPar"));
            h.runFor(0.1);
            EXPECT_TRUE(showing(h, "ConfettiPar"));
            EXPECT_FALSE(showing(h, "UI/HomeBtn")) << "the only ways out are Next and Retry";
            EXPECT_TRUE(h.services().ads.mrecVisible);
            EXPECT_FALSE(showing(h, "UI/NextBtn"));
            EXPECT_FALSE(showing(h, "UI/RetryBtn"));
            EXPECT_EQ(h.services().review.requests, 0);
            c.finish(h);
            ASSERT_TRUE(h.runUntil([&] { return showing(h, "UI/NextBtn") && showing(h, "UI/RetryBtn"); }, 3.1));
            EXPECT_EQ(h.services().review.requests, c.reviews) << "offered with the end buttons";
            h.runFor(0.4);
            for (const char* button : {"UI/NextBtn", "UI/RetryBtn"})
                EXPECT_NEAR(h.get<cb::RectTransform>(button)->anchoredPosition.y, kEndButtonUp, 1e-3f) << button;

            // The MREC stays over the celebration until the child leaves.
            h.runFor(20);
            EXPECT_TRUE(h.services().ads.mrecVisible);
            EXPECT_FALSE(showing(h, "UI/HomeBtn"));
            EXPECT_EQ(h.services().ads.calls, std::vector<std::string>{"showMrec"}) << "one finish, one MREC";
            EXPECT_EQ(plays(h, "level_complete") - finalSounds, 1);
            EXPECT_EQ(h.services().review.requests, c.reviews);
            EXPECT_EQ(h.services().vibration.requests.size(), buzz) << "the celebration does not buzz";

            // A second tap in the same moment, before the next scene opens, counts once.
            switch (exit) {
                case Exit::Next:
                case Exit::Retry: {
                    const char* button = exit == Exit::Next ? "UI/NextBtn" : "UI/RetryBtn";
                    h.press(button);
                    h.get<cb::Button>(button)->click();
                    h.release();
                    break;
                }
                case Exit::SceneButton:
                    h.get<DollDecor>("DecorStation")->DollBtnsClick("Selection");
                    h.get<DollDecor>("DecorStation")->DollBtnsClick("Selection");
                    break;
            }
            EXPECT_FALSE(h.services().ads.mrecVisible);
            const bool next = exit == Exit::Next;
            EXPECT_EQ(store.GetInt("Levels"), next ? (c.level + 1) % 6 : c.level);
            EXPECT_EQ(store.GetInt("VisibleLevels"), c.level + 1 + (next ? 1 : 0));
            EXPECT_EQ(store.GetInt(c.lock), next ? 1 : 0);
            const game::CrossScene& run = crossScene(h.world());
            const std::string played = std::to_string(c.level + 1), after = std::to_string(c.level + 2);
            using Events = std::vector<std::vector<std::string>>;
            switch (exit) {
                case Exit::Next:
                    // Next raised the level first, so the scene opened is the raised level's.
                    EXPECT_EQ(run.LoadScene, c.nextScene);
                    EXPECT_EQ(run.DollCake_Num, c.nextDoll);
                    EXPECT_FLOAT_EQ(run.Cont_Pos, c.listPos);
                    EXPECT_EQ(cb::test::progression(h),
                              (Events{{"Progression", "Level_" + played, "Complete"},
                                      {"Progression", "Level_" + after, "Start"}}));
                    break;
                case Exit::Retry:
                    EXPECT_EQ(run.LoadScene, c.firstScene);
                    if (c.doll) {
                        EXPECT_EQ(run.DollCake_Num, *c.doll) << "the same doll again";
                    }
                    EXPECT_EQ(run.Cont_Pos, -1);
                    EXPECT_EQ(store.GetInt("firsttime"), 1);
                    EXPECT_EQ(cb::test::progression(h), (Events{{"Progression", "Level_" + played, "Start"}}));
                    break;
                case Exit::SceneButton:
                    EXPECT_EQ(run.LoadScene, "") << "straight there, without the loading screen";
                    EXPECT_EQ(run.DollCake_Num, *c.doll);
                    EXPECT_EQ(run.Cont_Pos, -1);
                    EXPECT_TRUE(cb::test::progression(h).empty());
                    break;
            }
            h.runFrames(1);
            EXPECT_EQ(h.scene(), exit == Exit::SceneButton ? "Selection" : "LoadingScene");
        }
}

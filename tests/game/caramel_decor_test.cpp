// The caramel decoration in its scene: top-cream choices, the celebration, and
// where Next and Retry lead.
#include <gtest/gtest.h>

#include "caramel_util.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "game/caramel/CaramelDecor.h"
#include "game/flow/LevelMenager.h"
#include "support/PlayRecord.h"
#include "support/game/CrossSceneSetup.h"

using namespace caramel;

namespace {
constexpr const char* kIngrePanel = "UI/MiddleIngrePanel";

struct Scene {
    Harness h{"4.CreamDecor"};
    CaramelDecor* st = h.get<CaramelDecor>("DecorStation");

    /// Plate in, the first cream spread: the top-cream bar is up.
    void toTopCream() {
        h.runFor(1.0);
        h.tap("UI/CreamBar/Cream1");
        ASSERT_TRUE(waitFor(h, "UI/TopCreamPanel", 4));
        h.runFor(0.4);
    }
    int dressed() const {
        int n = 0;
        for (auto* side : {&st->LeftSide, &st->RightSide})
            for (cb::SpriteRenderer* d : *side) n += d->transform().localScale().x > 0.5f;
        return n;
    }
    std::vector<std::vector<std::string>> progression() { return cb::test::progression(h); }
};
}  // namespace

TEST(CaramelDecor, DabStylesDressBothSidesInPairsOneWithSound) {
    struct Case {
        const char* button;
        int sounds;
    };
    for (const Case& c : {Case{"UI/TopCreamPanel/TopCreamBar/Top1", 4}, Case{"UI/TopCreamPanel/TopCreamBar/Top2", 0}}) {
        SCOPED_TRACE(c.button);
        Scene s;
        ASSERT_NO_FATAL_FAILURE(s.toTopCream());
        ASSERT_EQ(s.st->RightSide.size(), 4u);
        const int buzzBefore = vibrations(s.h, 10), soundsBefore = plays(s.h, "cream_dab");
        s.h.tap(c.button);
        const double tapped = s.h.world().time();
        ASSERT_FALSE(s.h.runUntil([&] { return showing(s.h, kIngrePanel); }, 1.7)) << "0.2 s a pair, then 1 s";
        ASSERT_TRUE(waitFor(s.h, kIngrePanel, 0.2));
        EXPECT_NEAR(s.h.world().time() - tapped, 1.8, 2.5 / 60);
        EXPECT_EQ(s.dressed(), 8);
        const cb::Sprite* pic = c.sounds ? s.st->cream1 : s.st->cream2;
        for (cb::SpriteRenderer* d : s.st->LeftSide) EXPECT_EQ(d->sprite, pic);
        EXPECT_EQ(plays(s.h, "cream_dab") - soundsBefore, c.sounds);
        EXPECT_EQ(vibrations(s.h, 10) - buzzBefore, 1 + 4) << "the button, then each pair";
    }
}

TEST(CaramelDecor, ChoicesThatPlaceNothingMoveOnAfterOneSecond) {
    struct Case {
        const char* name;
        int cakeNum;
        bool noRightSide;
    };
    const Case cases[] = {{"no RightSide entries", 0, true}, {"cakeNum 3", 3, false}, {"cakeNum -1", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_NO_FATAL_FAILURE(s.toTopCream());
        if (c.noRightSide) s.st->RightSide.clear();
        const int buzzBefore = vibrations(s.h, 10);
        s.st->TopCream_Click(c.cakeNum);
        ASSERT_FALSE(s.h.runUntil([&] { return showing(s.h, kIngrePanel); }, 0.95));
        ASSERT_TRUE(waitFor(s.h, kIngrePanel, 0.1));
        EXPECT_EQ(s.dressed(), 0) << "LeftSide dabs beyond the pairs stay undressed";
        EXPECT_FALSE(s.st->cream3->activeSelf());
        EXPECT_EQ(vibrations(s.h, 10) - buzzBefore, 1);
        EXPECT_EQ(plays(s.h, "cream_dab"), 0);
    }
}

TEST(CaramelDecor, CelebrationThenNextOrRetry) {
    struct Case {
        const char* button;
        int levels, visible, lock;
        const char* opens;
        std::vector<std::vector<std::string>> events;
    };
    const Case cases[] = {
        {"UI/NextBtn", 1, 2, 1, "1.Dollpondant",
         {{"Progression", "Level_1", "Complete"}, {"Progression", "Level_2", "Start"}}},
        {"UI/RetryBtn", 0, 1, 0, "1.CaramelMaking", {{"Progression", "Level_1", "Start"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Scene s;
        s.h.runFor(1.0);
        const size_t buzz = s.h.services().vibration.requests.size();
        s.st->CompleteScene();
        s.h.runFor(0.45);
        EXPECT_FALSE(showing(s.h, "ConfettiPar"));
        s.h.runFor(0.1);
        EXPECT_TRUE(showing(s.h, "ConfettiPar"));
        EXPECT_FALSE(showing(s.h, "UI/HomeBtn")) << "the only ways out are Next and Retry";
        EXPECT_TRUE(s.h.services().ads.mrecVisible);
        EXPECT_FALSE(showing(s.h, c.button));
        ASSERT_TRUE(waitFor(s.h, c.button, 3.1));
        s.h.runFor(0.4);
        EXPECT_NEAR(s.h.get<cb::RectTransform>(c.button)->anchoredPosition.y, 200.0f, 1e-3f);
        EXPECT_EQ(s.h.services().vibration.requests.size(), buzz) << "the celebration does not buzz";

        s.h.tap(c.button);
        EXPECT_FALSE(s.h.services().ads.mrecVisible);
        auto& store = s.h.services().store;
        EXPECT_EQ(store.GetInt("Levels"), c.levels);
        EXPECT_EQ(store.GetInt("VisibleLevels"), c.visible);
        EXPECT_EQ(store.GetInt("PinkDollLock"), c.lock);
        // Next raised the level first, so the scene opened is the raised level's.
        EXPECT_EQ(crossScene(s.h.world()).LoadScene, c.opens);
        EXPECT_EQ(s.progression(), c.events);
        s.h.runFrames(1);
        EXPECT_EQ(s.h.scene(), "LoadingScene");
    }
}

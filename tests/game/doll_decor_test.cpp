// The doll decoration in its four scenes: the stage buttons one after
// another (and again), the stages that can be skipped, the finish from the
// gift box, the colour buttons. Where Next, Retry and a scene button lead for
// each colour is in cake_ending_test.cpp, with every other cake's.
#include <gtest/gtest.h>

#include "doll_util.h"
#include "engine/render/Button.h"
#include "engine/render/RectTransform.h"
#include "game/doll/DollDecor.h"
#include "support/game/CrossSceneSetup.h"

using namespace doll;

namespace {
// The order matters twice: a doll colour picks its decoration by index (0 pink, 2 blue), and the
// colour button test expects the buttons to list the other scenes in this same order.
const char* const kScenes[] = {"4.PinkDollDecor", "5.YellowDollDecor", "6.BlueDollDecor", "5.Yellow2DollDecor"};
constexpr const char* kPacking = "PackingScene/Canvas/";

// The harness is declared before the station because members are built in that order, and the
// station is looked up in the harness's scene. Swapping the two would search a harness that does
// not exist yet.
struct Scene {
    Harness h;
    DollDecor* st = h.get<DollDecor>("DecorStation");
    explicit Scene(const char* name = kScenes[0], cb::test::HarnessOptions o = {}) : h(name, std::move(o)) {}

    float anchoredY(const char* path) { return h.get<cb::RectTransform>(path)->anchoredPosition.y; }
    cb::Vec3 scaleOf(cb::GameObject* g) const { return g->transform().localScale(); }
    /// The button is up: shown and slid to its place.
    bool up(const char* path, float y = DollDecor::kStageButtonUp) {
        // Both halves are needed: a button that is shown but still sliding is not up, and neither
        // is a hidden one that happens to stand at the right height. The end buttons rest
        // elsewhere and pass their own height.
        return showing(h, path) && std::abs(anchoredY(path) - y) < 1e-3f;
    }
    // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void tapWhenUp(const char* path, double seconds = 1.5) {
        ASSERT_TRUE(h.runUntil([&] { return up(path); }, seconds)) << path;
        h.tap(path);
    }
    /// Doll in, stars on: the ball stage's button is up.
    void toBalls() {
        ASSERT_NO_FATAL_FAILURE(tapWhenUp("UI/DollBtn"));
        ASSERT_NO_FATAL_FAILURE(tapWhenUp("UI/DressBtn"));
        ASSERT_NO_FATAL_FAILURE(tapWhenUp("UI/DressStarsBtn"));
        ASSERT_TRUE(h.runUntil([&] { return up("UI/BottomBallBtn"); }, 2));
    }
    /// A choice in each of the gift box's three panels, confirmed with its Next.
    void pack() {
        // The panels are expected in this order. All three share one Next button, so the wait for
        // the panel's own grid is what tells one round from the next.
        for (const char* grid : {"BoxGrid", "RibbonGrid", "CardGrid"}) {
            const std::string g = std::string(kPacking) + grid;
            ASSERT_TRUE(waitFor(h, g, 2)) << grid;
            h.runFor(0.8);
            h.tap(g + "/Slide/Choice1");
            ASSERT_TRUE(waitFor(h, std::string(kPacking) + "Next", 1));
            h.runFor(0.3);
            h.tap(std::string(kPacking) + "Next/Button");
        }
    }
};
}  // namespace

TEST(DollDecor, StagesComeOneAfterAnotherAndTheFinishWaitsForTheGiftBox) {
    Scene s;
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DollBtn"); }, 1.0));
    EXPECT_NEAR(s.h.world().time(), 0.9, 2.5 / 60) << "0.5 s of plate, then a 0.4 s slide";
    // Only the first stage may be on offer. A later button showing here would let a stage be
    // played out of turn.
    for (const char* b : {"UI/DressBtn", "UI/DressStarsBtn", "UI/BottomBallBtn", "UI/DollDressNext", "UI/BottomBallNext"})
        EXPECT_FALSE(showing(s.h, b)) << b;

    s.h.tap("UI/DollBtn");
    EXPECT_TRUE(showing(s.h, "Plate/DollRig/Doll"));
    EXPECT_EQ(plays(s.h, "topping_drop"), 1);
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DressBtn"); }, 0.9));
    EXPECT_NEAR(s.st->Doll->transform().localPosition().y, 10.46f, 1e-4f);
    EXPECT_TRUE(showing(s.h, "UI/DollDressNext"));
    EXPECT_FALSE(showing(s.h, "UI/DressStarsBtn"));

    // Earlier taps may have clicked already, so sounds are counted as the difference from a number
    // taken just before the press.
    const int clicks = plays(s.h, "button_click");
    s.h.tap("UI/DressBtn");
    EXPECT_EQ(plays(s.h, "button_click") - clicks, 1);
    // BiggDow goes away as the dress becomes fully opaque. The skip test checks the opposite pair:
    // alpha 0 with BiggDow still there.
    ASSERT_TRUE(s.h.runUntil([&] { return !showing(s.h, "Plate/BiggDow"); }, 0.6));
    EXPECT_EQ(s.st->DollDress->color.a, 1.0f);
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DressStarsBtn"); }, 0.5));
    EXPECT_TRUE(showing(s.h, "UI/DressBtn")) << "a used stage button stays";

    // This count is kept through the ball stage as well, so the later total is stars plus balls.
    const int pops = plays(s.h, "pop");
    std::vector<cb::Vec3> full;
    // The sizes are read before the press, because the stars' scales change once the stage starts.
    // Each star has its own full size to come back to.
    for (cb::GameObject* star : s.st->AllStars) full.push_back(s.scaleOf(star));
    s.h.tap("UI/DressStarsBtn");
    const double starred = s.h.world().time();
    ASSERT_TRUE(s.h.runUntil([&] { return showing(s.h, "UI/BottomBallBtn"); }, 2));
    // Each star takes 0.1 s and the ball button follows 0.1 s after the last: seven stars give 0.8
    // s. The tolerance is two and a half frames at 60 a second.
    EXPECT_NEAR(s.h.world().time() - starred, 0.1 * static_cast<double>(full.size()) + 0.1, 2.5 / 60);
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_TRUE(s.st->AllStars[i]->activeSelf());
        EXPECT_NEAR(s.scaleOf(s.st->AllStars[i]).x, full[i].x, 1e-4f) << "star " << i;
    }
    EXPECT_EQ(plays(s.h, "pop") - pops, static_cast<int>(full.size()));
    EXPECT_TRUE(showing(s.h, "UI/BottomBallNext"));

    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/BottomBallBtn"); }, 0.5));
    s.h.tap("UI/BottomBallBtn");
    const double balls = s.h.world().time();
    ASSERT_TRUE(waitFor(s.h, "PackingScene", 3));
    // Each ball takes 0.2 s, plus 0.1 s before the gift box opens. The wait above gives up after 3
    // s, which leaves room for 14 balls (2.9 s); with more, that limit has to grow.
    EXPECT_NEAR(s.h.world().time() - balls, 0.2 * static_cast<double>(s.st->AllBalls.size()) + 0.1, 2.5 / 60);
    // Unlike the stars, the balls share one fixed final scale.
    for (cb::GameObject* ball : s.st->AllBalls) EXPECT_NEAR(s.scaleOf(ball).x, 2.0f, 1e-4f);
    EXPECT_EQ(plays(s.h, "pop") - pops, static_cast<int>(full.size() + s.st->AllBalls.size()));

    // Nothing is celebrated until the gift box is done.
    s.h.runFor(3);
    EXPECT_FALSE(showing(s.h, "ConfettiPar"));
    EXPECT_FALSE(s.h.services().ads.mrecVisible);
    ASSERT_NO_FATAL_FAILURE(s.pack());
    // The clock starts at the last panel's Next, so the times below count from the moment the gift
    // box is confirmed.
    const double packed = s.h.world().time();
    ASSERT_TRUE(waitFor(s.h, "ConfettiPar", 1));
    EXPECT_NEAR(s.h.world().time() - packed, 0.5, 2.5 / 60);
    EXPECT_NEAR(s.st->Plate->transform().localPosition().y, -2.7f, 1e-4f);
    EXPECT_NEAR(s.scaleOf(s.st->Plate).x, 0.24f, 1e-4f);
    EXPECT_FALSE(showing(s.h, "UI/HomeBtn"));
    EXPECT_TRUE(s.h.services().ads.mrecVisible);
    EXPECT_EQ(plays(s.h, "level_complete"), 1);
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/NextBtn", DollDecor::kEndButtonUp); }, 3.4));
    // The confetti comes at 0.5 s, the end buttons wait 3 s more and slide for 0.3 s: 3.8 s in
    // all. The wait above starts at the confetti, so its 3.4 s limit only has to cover the last
    // 3.3 s.
    EXPECT_NEAR(s.h.world().time() - packed, 0.5 + 3 + 0.3, 2.5 / 60);
    EXPECT_TRUE(s.up("UI/RetryBtn", DollDecor::kEndButtonUp));
}

TEST(DollDecor, StageButtonsWorkAgain) {
    struct Case {
        const char* name;
        double secondPressAfter;
        int popsBefore;  // stars placed before the second press
    };
    // Seven stars are up 0.8 s after the press, so at 1.5 s all 7 pops have sounded. Stars start
    // 0.1 s apart, so at 0.03 s only the first has, which gives 1.
    for (const Case& c : {Case{"once the stars are up", 1.5, 7}, Case{"while the first star grows", 0.03, 1}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_NO_FATAL_FAILURE(s.tapWhenUp("UI/DollBtn"));
        ASSERT_NO_FATAL_FAILURE(s.tapWhenUp("UI/DressBtn"));
        ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DressStarsBtn"); }, 1.5));
        std::vector<cb::Vec3> full;
        for (cb::GameObject* star : s.st->AllStars) full.push_back(s.scaleOf(star));
        const int pops = plays(s.h, "pop");
        s.h.tap("UI/DressStarsBtn");
        s.h.runFor(c.secondPressAfter);
        s.h.tap("UI/DressStarsBtn");
        const double again = s.h.world().time();

        // Every star shrinks to nothing and grows again, one after another.
        std::vector<float> least(full.size(), 1);
        // Keeps the smallest fraction of its full width that each star has been seen at. Dividing
        // by the star's own size lets one limit serve stars of different sizes.
        auto look = [&] {
            for (size_t i = 0; i < full.size(); ++i)
                least[i] = std::min(least[i], s.scaleOf(s.st->AllStars[i]).x / full[i].x);
        };
        // The first look comes before another frame runs, so a star that is already small right
        // after the press is not missed.
        look();
        // The condition never holds, so this simply looks once a frame for the whole time: 0.1 * 7
        // + 0.3 = 1 s.
        s.h.runUntil([&] {
            look();
            return false;
        }, 0.1 * static_cast<double>(full.size()) + 0.3);
        EXPECT_TRUE(showing(s.h, "UI/BottomBallBtn"));
        for (size_t i = 0; i < full.size(); ++i) {
            // The limit is a quarter and not zero because the scale is seen only once a frame, and
            // the frame of the smallest size can fall between two looks.
            EXPECT_LT(least[i], 0.25f) << "star " << i << " shrank";
            EXPECT_NEAR(s.scaleOf(s.st->AllStars[i]).x, full[i].x, 1e-4f) << "star " << i << " is full size again";
            EXPECT_NEAR(s.scaleOf(s.st->AllStars[i]).y, full[i].y, 1e-4f) << "star " << i;
        }
        EXPECT_GT(s.h.world().time() - again, 0.1 * static_cast<double>(full.size()));
        // The pop counts in the case table are written for seven stars. If the scene gets more or
        // fewer, this fails first and points at the table.
        ASSERT_EQ(full.size(), 7u);
        // The second press must replace a run that is still going. Pressed during the first star,
        // the total is 1 + 7 = 8; had the first run carried on beside the second, it would be 14,
        // as in the case where the first run was finished.
        EXPECT_EQ(plays(s.h, "pop") - pops, c.popsBefore + 7);

        // The balls are already at full size: a second press plays their sounds again.
        ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/BottomBallBtn"); }, 0.5));
        s.h.tap("UI/BottomBallBtn");
        ASSERT_TRUE(waitFor(s.h, "PackingScene", 3));
        const int afterBalls = plays(s.h, "pop");
        // Called directly because the open packing panel hides the stage buttons, so a tap could
        // not reach this one.
        s.st->BottomBall_Click();
        s.h.runFor(0.2 * static_cast<double>(s.st->AllBalls.size()) + 0.2);
        EXPECT_EQ(plays(s.h, "pop") - afterBalls, static_cast<int>(s.st->AllBalls.size()));
        for (cb::GameObject* ball : s.st->AllBalls) EXPECT_NEAR(s.scaleOf(ball).x, 2.0f, 1e-4f);
    }
}

TEST(DollDecor, DressAndBallStagesCanBeSkippedTheStarsCannot) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.tapWhenUp("UI/DollBtn"));
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DressBtn"); }, 1));
    // The skip button pops in a moment after the stage's own button.
    cb::GameObject* skip = s.h.find("UI/DollDressNext");
    // The skip button is already active but has no size yet, so being shown does not mean it can
    // be pressed.
    EXPECT_EQ(skip->transform().localScale().x, 0.0f);
    s.h.tap("UI/DollDressNext");
    EXPECT_FALSE(s.up("UI/DressStarsBtn")) << "pressed before it popped in";
    s.h.runFor(1.5);
    EXPECT_NEAR(skip->transform().localScale().x, 0.8f, 1e-4f);
    s.h.tap("UI/DollDressNext");
    ASSERT_TRUE(s.h.runUntil([&] { return s.up("UI/DressStarsBtn"); }, 0.5));
    EXPECT_EQ(s.st->DollDress->color.a, 0.0f) << "the dress stage was skipped";
    EXPECT_TRUE(showing(s.h, "Plate/BiggDow"));
    EXPECT_TRUE(showing(s.h, "UI/DollDressNext"));

    // The star stage has no next button: the ball stage waits for the stars.
    s.h.runFor(10);
    EXPECT_FALSE(showing(s.h, "UI/BottomBallBtn"));
    EXPECT_FALSE(showing(s.h, "UI/BottomBallNext"));
    EXPECT_FALSE(showing(s.h, "PackingScene"));
    s.h.tap("UI/DressStarsBtn");
    ASSERT_TRUE(waitFor(s.h, "UI/BottomBallNext", 1.5));
    // This skip button gets time to pop in as well before it is tapped.
    s.h.runFor(1.8);
    s.h.tap("UI/BottomBallNext");
    // Skipping opens the gift box with the tap itself, without the time the balls would take, and
    // the balls stay inactive.
    EXPECT_TRUE(showing(s.h, "PackingScene"));
    for (cb::GameObject* ball : s.st->AllBalls) EXPECT_FALSE(ball->activeSelf());
    // The packing panel takes the stage buttons away.
    s.h.runFrames(1);
    for (const char* b : {"UI/DollBtn", "UI/DressStarsBtn", "UI/BottomBallBtn", "UI/BottomBallNext"})
        EXPECT_FALSE(showing(s.h, b)) << b;
}

TEST(DollDecor, ColourButtonsOpenTheOtherDollsDecorationAtOnce) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        Scene s(scene);
        // A colour button changes only which decoration is shown, not which cake is being made.
        // The number set here must still be there after the swap.
        crossScene(s.h.world()).DollCake_Num = 2;
        s.h.runFor(1);
        cb::GameObject* colours = s.h.find("UI/DollColours");
        std::vector<std::string> opened;
        for (const auto& b : colours->children()) {
            ASSERT_TRUE(b->GetComponent<cb::Button>());
            // A button may have other calls bound to its click; only the ones that open a
            // decoration count.
            for (const cb::EventCall& call : b->GetComponent<cb::Button>()->onClick.calls())
                if (call.method == "DollBtnsClick") opened.push_back(call.arg.s);
        }
        std::vector<std::string> others;
        for (const char* o : kScenes)
            if (std::string(o) != scene) others.push_back(o);
        EXPECT_EQ(opened, others) << "one button for each other doll";

        // The first button leads to the first entry of the list above: the yellow doll from the
        // pink scene, the pink doll from the other three.
        s.h.tap("UI/DollColours/" + colours->children().front()->name());
        s.h.runFrames(1);
        EXPECT_EQ(s.h.scene(), others.front()) << "straight there, not through the loading screen";
        EXPECT_EQ(crossScene(s.h.world()).DollCake_Num, 2);
    }
}

TEST(DollDecor, NextAfterAColourButtonOpensTheLockOfTheCakeBeingMade) {
    // Pink doll at level 1 earns the strawberry cake; a swap to the blue
    // doll's decoration must not open the yellow doll instead.
    struct Case {
        bool swap;
        const char* opened;
        const char* shut;
        float listPos;
    };
    // Both cases finish in the same blue scene with the same stored levels. Only the colour the
    // cake was started with differs, so the lock and the list position must follow that colour and
    // not the open scene.
    for (const Case& c : {Case{true, "StrawberryLock", "YellowDollLock", 580},
                          Case{false, "YellowDollLock", "StrawberryLock", 840}}) {
        SCOPED_TRACE(c.swap ? "swapped from pink" : "blue played as itself");
        Scene pink(kScenes[0], dollColour(c.swap ? 0 : 2));
        pink.h.runFor(1);
        if (c.swap) {
            pink.st->DollBtnsClick(kScenes[2]);
            pink.h.runFrames(2);
        } else {
            pink.h.world().LoadScene(kScenes[2]);  // reached the usual way
            pink.h.runFrames(2);
        }
        ASSERT_EQ(pink.h.scene(), kScenes[2]);
        auto& store = pink.h.services().store;
        store.SetInt("VisibleLevels", 2);
        store.SetInt("Levels", 1);
        // The station is looked up again because pink.st belongs to the scene that was just left.
        DollDecor* blue = pink.h.get<DollDecor>("DecorStation");
        pink.h.runFor(1);
        // Completing directly passes over the stages and the gift box, which have no part in which
        // lock opens.
        blue->CompleteScene();
        blue->Next_Click();
        EXPECT_EQ(store.GetInt(c.opened), 1);
        EXPECT_EQ(store.GetInt(c.shut), 0);
        EXPECT_EQ(crossScene(pink.h.world()).Cont_Pos, c.listPos);
    }
}

// The strawberry decoration in its scene: several choices a stage, toppings
// that drop a unit a press, the dabs round the foot. Its finish, with the
// review prompt, is in cake_ending_test.cpp, with every other cake's.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "game/strawberry/StrawDecor.h"
#include "strawberry_util.h"

using namespace straw;

namespace {
constexpr const char* kCreamBar = "UI/CreamBar";
constexpr const char* kSprinkleBar = "UI/SprinklesPanel/SprinkleBar";
constexpr const char* kToppingsBar = "UI/ToppingCanvas/ToppingsBar";
constexpr const char* kBottom = "UI/BottomPanel/BottomBar/BottomCream";

// Opens the decoration scene and walks it to a chosen stage, each helper building on the one
// before. h has to stay declared ahead of st, because st is looked up through h during
// construction.
struct Scene {
    Harness h{"3.StrawberryDecor"};
    StrawDecor* st = h.get<StrawDecor>("DecorStation");

    float alpha(int i) const { return st->CakeSprinkles[static_cast<size_t>(i)]->color.a; }
    float toppingY(int i) const { return st->Toppings[static_cast<size_t>(i)]->transform().localPosition().y; }
    /// Plate in, one cream spread: the sprinkles bar is up.
    void toSprinkles() {
        // Gives the cream bar time to reach its place, as its buttons can only be pressed once
        // they are on the screen.
        h.runFor(1.0);
        h.tap(std::string(kCreamBar) + "/Cream2");
        ASSERT_TRUE(waitFor(h, "UI/SprinklesPanel", 4));
        // The wait above ends as soon as the panel is active, and this extra time lets its bar
        // arrive before a button is tapped.
        h.runFor(0.4);
    }
    void toToppings() {
        // An ASSERT that fails inside a helper only leaves that helper. The wrapper makes the
        // caller stop too, instead of tapping on in the wrong stage.
        ASSERT_NO_FATAL_FAILURE(toSprinkles());
        h.tap(std::string(kSprinkleBar) + "/Sprinkles1");
        h.tap(std::string(kSprinkleBar) + "/Done");
        ASSERT_TRUE(showing(h, "UI/ToppingCanvas"));
        // Covers the 1.5 s that the toppings bar waits below the screen plus its slide up.
        h.runFor(1.9);
    }
    void toBottom() {
        ASSERT_NO_FATAL_FAILURE(toToppings());
        h.tap(std::string(kToppingsBar) + "/Topping1");
        h.tap(std::string(kToppingsBar) + "/Done");
        ASSERT_TRUE(showing(h, "UI/BottomPanel"));
        h.runFor(0.4);
    }
};
}  // namespace

TEST(StrawberryDecor, EveryPressInAStageAddsItsOwnCreamSprinklesOrTopping) {
    Scene s;
    s.h.runFor(1.0);
    EXPECT_NEAR(s.h.get<cb::RectTransform>(kCreamBar)->anchoredPosition.y, 190.0f, 1e-3f);
    // A second cream while the first is still being piped.
    s.h.tap(std::string(kCreamBar) + "/Cream1");
    s.h.runFor(0.5);
    s.h.tap(std::string(kCreamBar) + "/Cream3");
    ASSERT_TRUE(waitFor(s.h, "UI/SprinklesPanel", 4));
    // Time for the second cream, started half a second after the first, to be piped to its end as
    // well.
    s.h.runFor(2.5);
    // Buttons are numbered from 1 and the lists from 0, so Cream1 and Cream3 are entries 0 and 2.
    // The same shift applies to the sprinkles and toppings below.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        cb::GameObject* cream = s.st->SpreadinsCreams[static_cast<size_t>(i)];
        EXPECT_TRUE(cream->activeSelf());
        EXPECT_FLOAT_EQ(s.h.find(cream->path() + "/Top")->transform().localScale().x, 1.0f);
    }
    EXPECT_FALSE(s.st->SpreadinsCreams[1]->activeSelf());
    EXPECT_NEAR(s.st->SprinkleBar->anchoredPosition.y, 190.0f, 1e-3f);

    // Two sprinkles: each falls and then lies on the cake; the others stay away.
    s.h.tap(std::string(kSprinkleBar) + "/Sprinkles2");
    s.h.tap(std::string(kSprinkleBar) + "/Sprinkles4");
    EXPECT_EQ(plays(s.h, "sprinkle"), 2);
    // Together with the next wait this brackets the landing: still invisible after 1.1 s, fully
    // opaque after 1.6 s.
    s.h.runFor(1.1);
    EXPECT_EQ(s.alpha(1), 0.0f) << "they show on the cake once they have fallen";
    s.h.runFor(0.5);
    EXPECT_EQ(s.alpha(1), 1.0f);
    EXPECT_EQ(s.alpha(3), 1.0f);
    EXPECT_EQ(s.alpha(0), 0.0f);
    EXPECT_TRUE(s.st->SprinklesPar[1]->activeSelf());
    EXPECT_FALSE(s.st->SprinklesPar[2]->activeSelf());

    // On to the toppings: their bar comes 1.5 s after the press.
    s.h.tap(std::string(kSprinkleBar) + "/Done");
    s.h.runFor(1.4);
    EXPECT_LT(s.st->ToppingsBar->anchoredPosition.y, 0.0f);
    s.h.runFor(0.5);
    EXPECT_NEAR(s.st->ToppingsBar->anchoredPosition.y, 190.0f, 1e-3f);
    // The resting heights are worked out before the presses, one unit below where each topping
    // hangs now.
    const float rest1 = s.toppingY(0) - 1, rest3 = s.toppingY(2) - 1;
    s.h.tap(std::string(kToppingsBar) + "/Topping1");
    s.h.tap(std::string(kToppingsBar) + "/Topping3");
    s.h.runFor(0.3);
    EXPECT_TRUE(s.st->Toppings[0]->activeSelf());
    EXPECT_TRUE(s.st->Toppings[2]->activeSelf());
    EXPECT_FALSE(s.st->Toppings[1]->activeSelf());
    EXPECT_NEAR(s.toppingY(0), rest1, 1e-4f);
    EXPECT_NEAR(s.toppingY(2), rest3, 1e-4f);
}

TEST(StrawberryDecor, AToppingPressedAgainDropsAFurtherUnitSoItsButtonTakesOnePress) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toToppings());
    const float start = s.toppingY(1);
    const std::string button = std::string(kToppingsBar) + "/Topping2";
    // Earlier stages have already played this clip, so only the difference from here counts.
    const int clicks = plays(s.h, "button_click");
    s.h.tap(button);
    s.h.runFor(0.3);
    EXPECT_NEAR(s.toppingY(1), start - 1, 1e-4f);
    s.h.tap(button);  // greyed out: the topping stays where it rests
    s.h.runFor(0.3);
    EXPECT_NEAR(s.toppingY(1), start - 1, 1e-4f);
    // Two taps but one click sound, which shows that the second press never got through the
    // button.
    EXPECT_EQ(plays(s.h, "button_click") - clicks, 1);

    // Calling the handler directly goes round the button. The drop is relative, so the height runs
    // from start to start - 1 and then start - 2.
    s.st->ToppingsClick(1);  // the handler itself drops it again, from where it is
    s.h.runFor(0.3);
    EXPECT_NEAR(s.toppingY(1), start - 2, 1e-4f);
}

TEST(StrawberryDecor, TheBottomCreamButtonRunsEveryDabEachTimeThenThePacking) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toBottom());
    EXPECT_NEAR(s.st->BottomBar->anchoredPosition.y, 151.0f, 1e-3f);
    const size_t n = s.st->BottomCreams.size();
    ASSERT_GE(n, 5u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Back to zero before each round, so that a scale above zero means the dab was made in
        // this round. Without it the second round would count the dabs left over from the first.
        for (cb::GameObject* dab : s.st->BottomCreams) dab->transform().setLocalScale({0, 0, 0});
        const int before = plays(s.h, "cream_dab");
        // The second time through the handler: the packing has hidden the bar by then.
        if (round == 0) s.h.tap(kBottom);
        else s.st->BottomCream_Click();
        // Read after the tap has run its own frames, which is part of why the packing time below
        // is given a margin of 2.5 frames.
        const double pressed = s.h.world().time();
        // One dab every 0.2 s, in order.
        std::vector<size_t> order;
        double packedAt = -1;
        ASSERT_TRUE(s.h.runUntil(
            [&] {
                // Notes each dab the first time it is seen with any size, so the list holds the
                // order of appearance without repeats.
                for (size_t i = 0; i < n; ++i)
                    if (s.st->BottomCreams[i]->transform().localScale().x > 0 &&
                        std::find(order.begin(), order.end(), i) == order.end())
                        order.push_back(i);
                if (packedAt < 0 && s.st->PackingScene->activeSelf()) packedAt = s.h.world().time();
                // Going on for 0.3 s past the last pause lets the last dab reach full size and the
                // packing open. With five dabs that is 5 x 0.2 + 0.3 = 1.3 s after the press.
                return order.size() == n && s.h.world().time() - pressed > 0.2 * static_cast<double>(n) + 0.3;
            },
            5));
        std::vector<size_t> expected(n);
        for (size_t i = 0; i < n; ++i) expected[i] = i;
        EXPECT_EQ(order, expected);
        for (cb::GameObject* dab : s.st->BottomCreams) EXPECT_FLOAT_EQ(dab->transform().localScale().x, 1.25f);
        EXPECT_EQ(plays(s.h, "cream_dab") - before, static_cast<int>(n));
        // Timed in the first round only, since that round has already opened the packing.
        if (round == 0) {
            EXPECT_NEAR(packedAt - pressed, 0.2 * static_cast<double>(n), 2.5 / 60)
                << "the packing opens right after the last dab's pause, with no further wait";
        }
    }
}

TEST(StrawberryDecor, EachBarMakesWayForTheNextAndTakesNoMorePresses) {
    const char* bars[] = {kCreamBar, kSprinkleBar, kToppingsBar, "UI/BottomPanel/BottomBar"};
    // The bar of each stage, once the stage has come: it alone is up, on the screen.
    auto onlyUp = [&](Scene& s, int current) {
        for (int i = 0; i < 4; ++i) {
            const bool want = i == current;
            EXPECT_EQ(showing(s.h, bars[i]), want) << bars[i] << (want ? " is not up" : " is still up");
        }
        cb::Vec2 c[4];
        s.h.get<cb::RectTransform>(bars[current])->screenCorners(c);
        EXPECT_GE(std::min(c[0].x, c[2].x), 0.0f);
        EXPECT_LE(std::max(c[0].x, c[2].x), 1920.0f);
        EXPECT_GE(std::min(c[0].y, c[2].y), 0.0f) << bars[current] << " is not up on the screen";
    };
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toSprinkles());
    s.h.runFor(0.4);
    onlyUp(s, 1);
    ASSERT_NO_FATAL_FAILURE(s.toToppings());
    s.h.runFor(0.4);
    onlyUp(s, 2);
    ASSERT_NO_FATAL_FAILURE(s.toBottom());
    onlyUp(s, 3);

    // A press where the earlier bars' buttons were (both at the right) reaches nothing of them.
    auto shown = [](const std::vector<cb::GameObject*>& list) {
        return std::count_if(list.begin(), list.end(), [](cb::GameObject* g) { return g->activeSelf(); });
    };
    const long creams = shown(s.st->SpreadinsCreams), sprinkles = shown(s.st->SprinklesPar);
    for (float y : {430.0f, 590.0f, 750.0f}) {
        s.h.world().input().fingerDown(0, {1920 - 120, y});
        s.h.runFrames(1);
        s.h.world().input().fingerUp(0, {1920 - 120, y});
        s.h.runFrames(1);
    }
    EXPECT_EQ(shown(s.st->SpreadinsCreams), creams);
    EXPECT_EQ(shown(s.st->SprinklesPar), sprinkles);

    // Packing needs the room: the last bar goes when its panel opens.
    s.h.tap(kBottom);
    ASSERT_TRUE(waitFor(s.h, "PackingScene", 4));
    s.h.runFor(0.4);
    for (const char* bar : bars) EXPECT_FALSE(showing(s.h, bar)) << bar;
}

TEST(StrawberryDecor, ToppingsTakeNoPressUntilTheirBarIsOnTheScreen) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toSprinkles());
    s.h.tap(std::string(kSprinkleBar) + "/Sprinkles1");
    s.h.tap(std::string(kSprinkleBar) + "/Done");
    // The bar waits 1.5 s below the screen before it slides up.
    for (const char* button : {"/Topping1", "/Done"}) s.h.tap(std::string(kToppingsBar) + button);
    // Still well inside the 1.5 s wait, so a press that had been accepted would have shown by now.
    // Done was tried too, which is why the bottom panel is checked as well.
    s.h.runFor(0.5);
    EXPECT_FALSE(s.st->Toppings[0]->activeSelf()) << "pressed below the screen";
    EXPECT_FALSE(showing(s.h, "UI/BottomPanel"));
    // Brings the total to 1.9 s, past the wait and the slide, so the same button now works.
    s.h.runFor(1.4);
    s.h.tap(std::string(kToppingsBar) + "/Topping1");
    EXPECT_TRUE(s.st->Toppings[0]->activeSelf());
}

TEST(StrawberryDecor, AButtonStillSlidingInTakesAPressWhereItIsDrawn) {
    // The cream bar slides up from 0.4 s to 0.7 s: pressed at each moment
    // where the button is on the screen then, it answers.
    for (double at : {0.5, 0.55, 0.6, 0.65}) {
        SCOPED_TRACE(at);
        Scene s;
        s.h.runFor(at);
        cb::Vec2 c[4];
        s.h.get<cb::RectTransform>(std::string(kCreamBar) + "/Cream1")->screenCorners(c);
        const cb::Vec2 drawn = (c[0] + c[2]) * 0.5f;
        ASSERT_GT(drawn.y, 0.0f) << "not on the screen yet";
        s.h.world().input().fingerDown(0, drawn);
        s.h.runFrames(1);
        s.h.world().input().fingerUp(0, drawn);
        s.h.runFrames(1);
        EXPECT_TRUE(s.st->SpreadinsCreams[0]->activeSelf());
    }
}

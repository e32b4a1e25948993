// The caramel decoration in its scene: the top-cream choices. Its finish is in
// cake_ending_test.cpp, with every other cake's.
#include <gtest/gtest.h>

#include "caramel_util.h"
#include "engine/render/SpriteRenderer.h"
#include "game/caramel/CaramelDecor.h"

using namespace caramel;

namespace {
constexpr const char* kIngrePanel = "UI/MiddleIngrePanel";

// h must stay declared before st, because members are initialised in that order and st is looked
// up through h.
struct Scene {
    Harness h{"4.CreamDecor"};
    CaramelDecor* st = h.get<CaramelDecor>("DecorStation");

    /// Plate in, the first cream spread: the top-cream bar is up.
    void toTopCream() {
        // A fatal assertion in here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        h.runFor(1.0);
        h.tap("UI/CreamBar/Cream1");
        ASSERT_TRUE(waitFor(h, "UI/TopCreamPanel", 4));
        h.runFor(0.4);
    }
    // Counts the dabs on both sides whose x scale is above 0.5, so a dab still at a small scale is
    // not counted as dressed.
    int dressed() const {
        int n = 0;
        for (auto* side : {&st->LeftSide, &st->RightSide})
            for (cb::SpriteRenderer* d : *side) n += d->transform().localScale().x > 0.5f;
        return n;
    }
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
        // Reaching the top-cream bar already involves a button tap, so buzzes and sounds are
        // compared with the counts taken here.
        const int buzzBefore = vibrations(s.h, 10), soundsBefore = plays(s.h, "cream_dab");
        s.h.tap(c.button);
        const double tapped = s.h.world().time();
        // Four pairs at 0.2 s plus 1 s make 1.8 s. The panel must be absent through 1.7 s and then
        // appear within the next 0.2 s.
        ASSERT_FALSE(s.h.runUntil([&] { return showing(s.h, kIngrePanel); }, 1.7)) << "0.2 s a pair, then 1 s";
        ASSERT_TRUE(waitFor(s.h, kIngrePanel, 0.2));
        EXPECT_NEAR(s.h.world().time() - tapped, 1.8, 2.5 / 60);
        EXPECT_EQ(s.dressed(), 8);
        // The sound count also picks the expected picture: the style with sounds uses cream1, the
        // silent one cream2.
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
        // Emptied only after the bar is up, so the click has to cope with the list as it stands at
        // that moment.
        if (c.noRightSide) s.st->RightSide.clear();
        const int buzzBefore = vibrations(s.h, 10);
        // Called directly, since the values 3 and -1 are being tried as arguments rather than
        // through a button.
        s.st->TopCream_Click(c.cakeNum);
        // Brackets the one second wait: no panel up to 0.95 s, then 0.1 s more for it to show.
        ASSERT_FALSE(s.h.runUntil([&] { return showing(s.h, kIngrePanel); }, 0.95));
        ASSERT_TRUE(waitFor(s.h, kIngrePanel, 0.1));
        EXPECT_EQ(s.dressed(), 0) << "LeftSide dabs beyond the pairs stay undressed";
        EXPECT_FALSE(s.st->cream3->activeSelf());
        // With no pairs placed, the single buzz of the choice itself is left, against five when
        // four pairs follow.
        EXPECT_EQ(vibrations(s.h, 10) - buzzBefore, 1);
        EXPECT_EQ(plays(s.h, "cream_dab"), 0);
    }
}

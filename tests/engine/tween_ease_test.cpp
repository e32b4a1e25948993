// Easing curves: exact endpoints for every curve, a few known values, and the
// names scene files use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Ease.h"

using namespace cb;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndParsesByItsName) {
    // Casting each integer to an Ease relies on the enumerators running from 0 to kEaseCount - 1
    // without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        const std::string name(easeName(e));
        SCOPED_TRACE(name);
        // Exact comparison matters for curves whose formula misses its ends: 2^(10t - 10) fits
        // InExpo's 0.03125 at 0.5 but would give 1/1024 at 0.
        EXPECT_EQ(easeAt(e, 0), 0.0f);
        EXPECT_EQ(easeAt(e, 1), 1.0f);
        // Out of range and NaN times clamp instead of running the curve off its ends.
        EXPECT_EQ(easeAt(e, -0.5f), 0.0f);
        EXPECT_EQ(easeAt(e, 7), 1.0f);
        // NaN fails every ordered comparison, so a plain below-0 or above-1 check would let it
        // through.
        EXPECT_EQ(easeAt(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Only finiteness is checked mid-curve, because back and elastic curves may leave 0..1.
        EXPECT_TRUE(std::isfinite(easeAt(e, 0.37f)));

        Ease parsed = Ease::Linear;
        EXPECT_TRUE(parseEase(name, parsed));
        EXPECT_EQ(parsed, e);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Reset so that a lowercase parse that returns true without writing cannot pass on the
        // result of the first parse.
        parsed = Ease::Linear;
        EXPECT_TRUE(parseEase(lower, parsed));
        EXPECT_EQ(parsed, e);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease e;
        float t;
        float expected;
    };
    // In and Out partners mirror each other, In(t) = 1 - Out(1 - t), so their values at 0.5 add up
    // to 1: bounce gives 0.234375 + 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first landing
        {Ease::OutBack, 0.5f, 1.0876975f},    // overshoots
        {Ease::InBack, 0.5f, -0.0876975f},    // pulls back first
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.e)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(easeAt(c.e, c.t), c.expected, 1e-5f);
    }
    // The in-out curves are symmetric about the middle.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(std::string(easeName(e)));
        EXPECT_NEAR(easeAt(e, 0.5f), 0.5f, 1e-5f);
        // Symmetry means f(t) + f(1 - t) = 1; InOutQuad gives 0.08 at 0.2 and 0.92 at 0.8.
        EXPECT_NEAR(easeAt(e, 0.2f) + easeAt(e, 0.8f), 1.0f, 1e-5f);
    }
}

TEST(Ease, UnknownNamesAreRefusedAndLeaveTheValueAlone) {
    // Near misses: an extra or missing letter, separators and a trailing space show that the whole
    // name must match.
    for (const char* bad : {"", "OutQuadd", "Out Quad", "Out-Quad", "InOut", "OutQua", "Linear "}) {
        SCOPED_TRACE(bad);
        // Starting from a value other than Linear exposes a parser that writes Linear as a
        // fallback on failure.
        Ease e = Ease::OutBack;
        EXPECT_FALSE(parseEase(bad, e));
        EXPECT_EQ(e, Ease::OutBack);
    }
}

// The caramel cone in its scene: the bowl's pour, then the cone's pulse and exit.
#include <gtest/gtest.h>

#include "caramel_util.h"
#include "engine/physics/Collider2D.h"
#include "game/caramel/CaramelCone.h"
#include "support/game/CrossSceneSetup.h"

using namespace caramel;

namespace {
constexpr const char* kBowl = "ConeStation/BowlStage/Bowl";
constexpr const char* kCone = "ConeStation/ConeStand/Cone";
}  // namespace

// Follows the caramel from bowl to cone: the bowl's collider opens with its hint and closes on the
// tap, and the cone's stays shut until its own hint shows.
TEST(CaramelCone, ConeTakesItsTapOnlyAfterThePour) {
    Harness h("2.CaramelCone");
    auto* st = h.get<CaramelCone>("ConeStation");
    EXPECT_FALSE(st->BowlCol->enabled());
    ASSERT_TRUE(waitFor(h, "ConeStation/BowlIndi", 1));
    EXPECT_TRUE(st->BowlCol->enabled());

    h.tap(kBowl);
    const double tapped = h.world().time();
    EXPECT_FALSE(st->BowlCol->enabled());
    // Taps on the cone all through the pour go nowhere.
    while (!showing(h, "ConeStation/ConeIndi") && h.world().time() - tapped < 6) {
        EXPECT_FALSE(st->ConeCol->enabled());
        h.tap(kCone);
        // A fatal check, so a cone that accepts an early tap ends the test here rather than
        // failing again on each later pass.
        ASSERT_FALSE(showing(h, "ConeStation/ConeStand/ReadyCone"));
    }
    EXPECT_NEAR(h.world().time() - tapped, 4.1, 3.0 / 60);
    EXPECT_TRUE(st->ConeCol->enabled());
    // The pour shows in the two scales: the cone's caramel ends at 0.7 as the bowl's shrinks to
    // nothing.
    EXPECT_NEAR(st->ConeCaramel->transform().localScale().x, 0.7f, 1e-4f);
    EXPECT_NEAR(st->BowlCaramel->transform().localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(showing(h, "ConeStation/PourAnim")) << "the pouring animation is left as it ended";
    EXPECT_FALSE(st->PourSound->isPlaying());
}

TEST(CaramelCone, ReadyConePulsesBackToItsScaleAndLeavesForTheBatter) {
    Harness h("2.CaramelCone");
    auto* st = h.get<CaramelCone>("ConeStation");
    ASSERT_TRUE(waitFor(h, "ConeStation/BowlIndi", 1));
    h.tap(kBowl);
    ASSERT_TRUE(waitFor(h, "ConeStation/ConeIndi", 5));
    // Taken before the tap, because the pulse changes this scale and both later checks are
    // measured against it.
    const cb::Vec3 rest = st->ReadyCone->transform().localScale();

    h.tap(kCone);
    h.tap(kCone);
    EXPECT_FALSE(showing(h, kCone));
    EXPECT_TRUE(showing(h, "ConeStation/ConeStand/ReadyCone"));
    // Starts far above any real scale, so the first sample replaces it.
    float smallest = 1e9f;
    ASSERT_TRUE(h.runUntil([&] {
        // Sampled before the exit condition is tested, so the frame that ends the wait is
        // included.
        smallest = std::min(smallest, st->ReadyCone->transform().localScale().x);
        return st->ReadyCone->transform().localPosition().x > 0.01f;  // the hop has begun
    }, 1.5));
    // The low point is caught only at frame steps, hence the wide tolerance: at a rest scale of 1,
    // anything from 0.73 to 0.77 passes.
    EXPECT_NEAR(smallest, 0.75f * rest.x, 0.02f);
    // Read once the hop has begun, so the pulse must have restored the scale before the cone
    // starts to leave.
    const cb::Vec3 s = st->ReadyCone->transform().localScale();
    EXPECT_NEAR(s.x, rest.x, 1e-4f);
    EXPECT_NEAR(s.y, rest.y, 1e-4f);

    ASSERT_TRUE(h.runUntil([&] { return h.scene() == "LoadingScene"; }, 1));
    EXPECT_EQ(crossScene(h.world()).LoadScene, "BatterMake");
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
}

// Cream on the cake in its scene: the knife becomes a drag tool only after the
// entry, stops being one when the cake is covered, and leaves in world space.
#include <gtest/gtest.h>

#include "caramel_util.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/caramel/CreamOnCake.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/paint/DrawHandler.h"
#include "support/PaintSweep.h"
#include "support/game/CrossSceneSetup.h"

using namespace caramel;

namespace {
constexpr const char* kSurface = "CreamStation/PlateStage/Plate/Cake/CreamSurface";
constexpr const char* kKnifeInBowl = "CreamStation/BowlStage/CreamBowl/Knife";

struct Scene {
    Harness h{"3.CaramelCreamCake"};
    CreamOnCake* st = h.get<CreamOnCake>("CreamStation");
    cb::GameObject* knife = st->Knife;
    int done = 0;
    Scene() { h.get<DrawHandler>(kSurface)->OnDone.AddListener([this] { ++done; }); }

    bool isTool() const { return knife->GetComponent<CreamKnifeDrag>() != nullptr; }
    cb::Vec2 knifeAt() const { return knife->transform().position().xy(); }

    /// Sweeps the held finger over the cake in rows until it is covered (or the rows run out).
    void sweep(int stepsPerRow = 8) {
        cb::test::sweepRows(h, kSurface, 0.35f, 0.6f, stepsPerRow, [this] { return done != 0; });
    }
};
}  // namespace

TEST(CaramelCream, KnifeIsNoToolDuringTheEntry) {
    Scene s;
    s.h.runFor(1.0);  // scooping
    ASSERT_FALSE(s.isTool());
    s.h.press(kKnifeInBowl);
    s.h.dragTo({0, -3}, 0, 10);
    EXPECT_FALSE(s.isTool());
    EXPECT_GT(cb::distance(s.knifeAt(), cb::Vec2{0, -3}), 2.0f) << "the knife did not follow the finger";
    s.h.release();

    ASSERT_TRUE(s.h.runUntil([&] { return s.isTool(); }, 2.5));
    EXPECT_NEAR(s.h.world().time(), 2.8, 2.5 / 60);
    // Handed over off the bowl, at its settled place (2.11, 0) in the bowl
    // landed at (0, 2.54) of its stage: its home is a world place.
    EXPECT_EQ(s.knife->parent()->parent(), nullptr);
    const cb::Vec3 home = s.h.find("CreamStation/BowlStage")->transform().localToWorld().apply(
        {2.11f * s.st->CreamBowl->transform().localScale().x, 2.54f, 0});
    EXPECT_NEAR(s.knifeAt().x, home.x, 1e-3f);
    EXPECT_NEAR(s.knifeAt().y, home.y, 1e-3f);
}

TEST(CaramelCream, CoveredCakeTakesTheToolAwayAndTheKnifeLeavesInWorldSpace) {
    Scene s;
    ASSERT_TRUE(s.h.runUntil([&] { return s.isTool(); }, 3.5));
    s.h.press("Knife");
    s.sweep();
    ASSERT_EQ(s.done, 1) << "the cake was covered";
    EXPECT_FALSE(s.isTool());
    EXPECT_FALSE(s.knife->GetComponent<cb::Collider2D>()->enabled());
    EXPECT_FALSE(showing(s.h, "KnifeHints/KnifeIndi"));

    // The knife no longer answers the finger.
    const cb::Vec2 held = s.knifeAt();
    s.h.dragTo(held + cb::Vec2{-2, -1}, 0, 5);
    EXPECT_NEAR(cb::distance(s.knifeAt(), held), 0.0f, 1e-4f);
    s.h.release();
    s.h.runFor(0.2);
    EXPECT_NEAR(cb::distance(s.knifeAt(), held), 0.0f, 1e-4f) << "no hop home without the tool";
    EXPECT_TRUE(s.h.services().vibration.requests.empty());

    // The exit hop ends on the world point (12, 2.54), clear of the widest screens, before the scene goes.
    ASSERT_TRUE(s.h.runUntil([&] { return s.knifeAt().x > 12.0f - 1e-3f; }, 1.0));
    ASSERT_EQ(s.h.scene(), "3.CaramelCreamCake");
    EXPECT_NEAR(s.knifeAt().y, 2.54f, 1e-3f);
    ASSERT_TRUE(s.h.runUntil([&] { return s.h.scene() == "LoadingScene"; }, 1));
    EXPECT_EQ(s.h.services().vibration.requests, std::vector<int>{10});
    EXPECT_EQ(crossScene(s.h.world()).LoadScene, "4.CreamDecor");
    EXPECT_EQ(s.h.services().store.GetInt("firsttime"), 1);
}

// A finger can paint the cake before the knife is handed over; the station
// then leaves without ever making the knife a tool.
TEST(CaramelCream, CoveredDuringTheEntryLeavesWithoutATool) {
    Scene s;
    s.h.runFor(0.6);
    cb::Vec2 lo, hi;
    s.h.get<cb::SpriteRenderer>(kSurface)->worldBounds(lo, hi);
    s.h.pressAt({lo.x + 0.3f, hi.y - 0.35f});
    s.sweep(6);
    s.h.release();
    ASSERT_EQ(s.done, 1);
    ASSERT_LT(s.h.world().time(), 2.7) << "covered before the entry ended";

    ASSERT_TRUE(s.h.runUntil([&] { return s.h.scene() == "LoadingScene"; }, 3));
    EXPECT_EQ(crossScene(s.h.world()).LoadScene, "4.CreamDecor");
    EXPECT_EQ(s.h.services().vibration.requests, std::vector<int>{10});
}

// Caramel making in its scene: the one-press targets, the stirring and the buzz.
#include <gtest/gtest.h>

#include "caramel_util.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/caramel/CaramelMaking.h"
#include "support/game/CrossSceneSetup.h"

using namespace caramel;

namespace {
constexpr const char* kSwitch = "CaramelStation/Stove/Switch";
constexpr const char* kPlate = "CaramelStation/PlateStage/CheesePlate";
constexpr const char* kSpatula = "CaramelStation/SpatulaStage/Spectula";
constexpr const char* kSpatulaIndi = "CaramelStation/SpectulaIndi";
constexpr const char* kPan2 = "CaramelStation/FryPan2";

// Stove on, cheese in, sugar poured: the spatula is ready to be held.
void toStirring(Harness& h) {
    h.runFor(0.5);
    h.tap(kSwitch);
    ASSERT_TRUE(waitFor(h, "CaramelStation/CheeseIndi", 4));
    h.tap(kPlate);
    ASSERT_TRUE(waitFor(h, "SugarStation/Indi", 8));
    h.tap("SugarStation/SugarBox");
    ASSERT_TRUE(waitFor(h, kSpatulaIndi, 6));
}

// Holds the spatula for `seconds` and lets go; returns the frames it was held.
int stir(Harness& h, double seconds) {
    h.press(kSpatula);
    const double from = h.world().time();
    h.runFor(seconds);
    const int frames = static_cast<int>(std::lround((h.world().time() - from) * h.fps())) + 1;
    h.release();
    return frames;
}
}  // namespace

TEST(CaramelMaking, SwitchPlateAndSecondPanTakeOnePressEach) {
    Harness h("1.CaramelMaking");
    auto* st = h.get<CaramelMaking>("CaramelStation");
    struct Watch {
        const char* path;
        cb::Collider2D* col;
        bool was = false;
        int ons = 0, offs = 0;
    };
    std::vector<Watch> watched{{kSwitch, st->BtnCol}, {kPlate, st->CheesePlateCol}, {kPan2, st->frypan2}};
    for (Watch& w : watched) w.was = w.col->enabled();
    auto look = [&] {
        for (Watch& w : watched) {
            const bool now = w.col->enabled();
            if (now != w.was) ++(now ? w.ons : w.offs);
            w.was = now;
        }
    };
    auto until = [&](const char* hint, double seconds) {
        return h.runUntil([&] { look(); return showing(h, hint); }, seconds);
    };
    // Each target is tapped a second time right after its own press.
    h.runFor(0.5);
    h.tap(kSwitch);
    h.tap(kSwitch);
    ASSERT_TRUE(until("CaramelStation/CheeseIndi", 4));
    h.tap(kPlate);
    h.tap(kPlate);
    ASSERT_TRUE(until("SugarStation/Indi", 8));
    h.tap("SugarStation/SugarBox");
    ASSERT_TRUE(until(kSpatulaIndi, 6));
    const int held = stir(h, 2.6);
    ASSERT_TRUE(until("CaramelStation/PanIndi", 4));

    // The first pan left the stove before the stove slid away: its hop was to
    // a world place, where the second pan takes over.
    EXPECT_EQ(st->FryPan->parent()->parent(), nullptr);
    const cb::Vec3 pan = st->FryPan->transform().position(), pan2 = st->FryPan2->transform().position();
    EXPECT_NEAR(pan.x, pan2.x, 1e-3f);
    EXPECT_NEAR(pan.y, pan2.y, 1e-3f);
    EXPECT_LT(st->Stove->transform().position().x, -19.0f);

    h.tap(kPan2);
    h.tap(kPan2);
    // The station's colliders go with its scene: look only while it is open.
    ASSERT_TRUE(h.runUntil([&] {
        if (h.scene() == "LoadingScene") return true;
        look();
        return false;
    }, 6));

    const int expectOns[] = {0, 1, 1};
    for (size_t i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE(watched[i].path);
        EXPECT_EQ(watched[i].ons, expectOns[i]);
        EXPECT_EQ(watched[i].offs, 1);
    }
    EXPECT_EQ(crossScene(h.world()).LoadScene, "2.CaramelCone");
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
    // 10 ms at the switch, 10 ms from the sugar station, then one 8 ms pulse a frame of the hold: nothing else.
    std::vector<int> expected{10, 10};
    expected.insert(expected.end(), static_cast<size_t>(held), 8);
    EXPECT_EQ(h.services().vibration.requests, expected);
}

TEST(CaramelMaking, CaramelIsReadyAfterAFullHoldFromWhereItStands) {
    struct Case {
        const char* name;
        std::vector<double> holds;
        bool ready;
    };
    const Case cases[] = {
        {"one 2.5 s hold", {2.5}, true},
        {"one 2.4 s hold", {2.4}, false},
        {"1 s, then 2.4 s", {1.0, 2.4}, false},  // a new press needs 2.5 s again, whatever the alpha
        {"1 s, then 2.5 s", {1.0, 2.5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h("1.CaramelMaking");
        ASSERT_NO_FATAL_FAILURE(toStirring(h));
        auto* st = h.get<CaramelMaking>("CaramelStation");
        float alpha = 0;
        for (double s : c.holds) {
            stir(h, s);
            EXPECT_GE(st->CaramelSp->color.a, alpha) << "a release keeps what was stirred";
            alpha = st->CaramelSp->color.a;
            h.runFor(0.5);
        }
        EXPECT_EQ(alpha >= 1.0f, c.ready);
        EXPECT_EQ(st->SpectulaCol->enabled(), !c.ready);
        EXPECT_EQ(showing(h, kSpatulaIndi), !c.ready);
        EXPECT_EQ(showing(h, "CaramelStation/CaramelCanvas"), !c.ready);
        EXPECT_TRUE(st->StopVibrate) << "the buzz ends at the release";
        EXPECT_FALSE(st->MixSound->isPlaying());
        EXPECT_FALSE(st->SpectulaAnim->enabled());
        EXPECT_FALSE(st->CaramelAnim->enabled());
        if (!c.ready) {
            // Only the hint came back: stove, pan and spatula stay where they were.
            EXPECT_NEAR(st->Stove->transform().localPosition().x, 0.0f, 1e-4f);
            EXPECT_TRUE(showing(h, kSpatula));
            EXPECT_TRUE(showing(h, "CaramelStation/Stove/FryPan"));
        } else {
            EXPECT_FALSE(showing(h, "CaramelStation/Stove/FryPan/BowlSugar"));
            EXPECT_TRUE(waitFor(h, "CaramelStation/PanIndi", 3.5));
        }
    }
}

TEST(CaramelMaking, BarIsNotTheReadinessTest) {
    Harness h("1.CaramelMaking");
    ASSERT_NO_FATAL_FAILURE(toStirring(h));
    auto* st = h.get<CaramelMaking>("CaramelStation");
    stir(h, 2.5);
    EXPECT_GE(st->CaramelSp->color.a, 1.0f);
    EXPECT_NEAR(st->CaramelBar->fillAmount, 0.75f, 0.01f);
    EXPECT_FALSE(st->SpectulaCol->enabled());
}

// The egg station in the batter scene: knock and crack on the first tap, break on the second.
#include <gtest/gtest.h>

#include "batter_util.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/batter/EggController.h"
#include "game/helpers/OnDown.h"

using namespace batter;

namespace {
constexpr const char* kEgg = "MakeProcess/EggStation/Egg";
constexpr const char* kIndi = "MakeProcess/EggStation/Egg/EggIndi";
constexpr const char* kAnim = "MakeProcess/Bowl/EggAnim";
}  // namespace

// Walks the egg through its whole order: hop in, knock, crack, break, complete. Between steps it
// keeps tapping, to show that input counts only while the egg waits for it.
TEST(BatterEgg, KnockCrackBreakAndCompleteOnce) {
    Harness h("BatterMake");
    auto* egg = station<EggController>(h, kEggStation);
    Counter done;
    done.attach(egg->OnComplete);
    h.runFor(1);
    ASSERT_TRUE(showing(h, kIndi)) << "the hint shows once the egg has hopped in";

    const double tapped = h.world().time();
    h.tap(kEgg);
    EXPECT_FALSE(showing(h, kIndi));
    EXPECT_EQ(h.services().vibration.requests, std::vector<int>{20}) << "one 20 ms buzz at the knock";

    // Every tap while the egg knocks and cracks reaches nothing: no second knock, no break.
    int taps = 0;
    // The collider coming back on marks the end of the crack. Each tap has to move the clock on,
    // and the 3 s limit ends the loop if the collider stays off.
    while (!egg->EggCol->enabled() && h.world().time() - tapped < 3) {
        EXPECT_EQ(egg->EggDown->OnClick.listenerCount(), 0) << "the break is not listened for yet";
        h.tap(kEgg);
        ++taps;
    }
    ASSERT_TRUE(egg->EggCol->enabled());
    // Shows that the loop really did tap throughout the roughly 60 frames of the crack.
    EXPECT_GT(taps, 20);
    // The tolerance is two and a half frames at 60 fps, about 0.04 s, as the collider is only
    // looked at between taps.
    EXPECT_NEAR(h.world().time() - tapped, 1.01, 2.5 / 60) << "the collider comes back when the crack is done";
    EXPECT_EQ(h.services().vibration.requests.size(), 1u);
    EXPECT_FALSE(showing(h, kAnim));
    EXPECT_EQ(egg->EggSp->spriteName(), "egg_cracked");
    EXPECT_EQ(egg->EggDown->OnClick.listenerCount(), 1) << "the break listens from the crack's last step on";
    EXPECT_TRUE(showing(h, kIndi));

    h.tap(kEgg);
    EXPECT_FALSE(showing(h, kEgg));
    EXPECT_TRUE(showing(h, kAnim));
    EXPECT_FALSE(showing(h, kIndi));
    // 0.35 s, then 0.45 s in all, bracket the 0.4 s wait.
    h.runFor(0.35);
    EXPECT_EQ(done.n, 0) << "OnComplete waits 0.4 s after the break";
    h.runFor(0.1);
    EXPECT_EQ(done.n, 1);

    for (int i = 0; i < 5; ++i) h.tap(kEgg);
    h.runFor(2);
    EXPECT_EQ(done.n, 1);
    EXPECT_EQ(h.services().vibration.requests, std::vector<int>{20}) << "the break does not buzz";
    EXPECT_TRUE(showing(h, "MakeProcess/SugarStation")) << "the scene brings in the sugar";
}

// A bare component with nothing bound. Three calls to EggWork must neither crash nor buzz, and
// each missing field is reported exactly once, not once per call.
TEST(BatterEgg, WithoutItsRequiredBindingsItSaysSoOnceAndStaysPut) {
    Harness h;
    auto* egg = h.world().activeScene()->root().createChild("EggStation")->AddComponent<EggController>();
    h.runFrames(2);
    for (int i = 0; i < 3; ++i) egg->EggWork();  // a relay bound in a broken scene still calls
    h.runFrames(2);
    for (const char* field : {"Egg", "StartPos", "CrackPos", "OpenPos", "EggDown"})
        EXPECT_EQ(h.log().count("EggController on EggStation: " + std::string(field) + " is not bound"), 1) << field;
    EXPECT_TRUE(h.services().vibration.requests.empty());
}

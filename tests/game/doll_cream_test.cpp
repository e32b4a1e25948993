// The doll cake's cream and cut in their scene: the knife scoops by restarting
// swings, becomes a drag tool only after the entry and stops being one the
// moment the dome is covered; the cutting knife is taken once and the dress
// scene opens after the cut.
#include <gtest/gtest.h>

#include "doll_util.h"
#include "engine/physics/Collider2D.h"
#include "game/doll/DollCakeCut.h"
#include "game/doll/DollCreamOnCake.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/paint/DrawHandler.h"
#include "support/PaintSweep.h"
#include "support/game/CrossSceneSetup.h"

using namespace doll;

namespace {
constexpr const char* kSurface = "CreamingMode/Plate/Dome/CreamSurface";
constexpr const char* kKnifeInBowl = "CreamingMode/BowlHolder/CreamBowl/Knife";
constexpr const char* kCutKnife = "CuttingMode/Knife";
constexpr const char* kCutKnifeIndi = "CuttingMode/Knife/KnifeIndi";

struct Scene {
    Harness h{"2.DollCakeCream"};
    DollCreamOnCake* st = h.get<DollCreamOnCake>("CreamingMode");
    cb::GameObject* knife = st->Knife;
    int done = 0;
    Scene() { h.get<DrawHandler>(kSurface)->OnDone.AddListener([this] { ++done; }); }

    bool isTool() const { return knife->GetComponent<CreamKnifeDrag>() != nullptr; }
    cb::Vec2 knifeAt() const { return knife->transform().position().xy(); }

    /// Sweeps the held finger over the dome in rows until it is covered (or the rows run out).
    void sweep(int stepsPerRow = 8) {
        cb::test::sweepRows(h, kSurface, 0.3f, 0.5f, stepsPerRow, [this] { return done != 0; });
    }

    /// Spreads the cream with the knife and waits for the cutting knife's hint.
    void toCutting() {
        ASSERT_TRUE(h.runUntil([&] { return isTool(); }, 3.5));
        h.press("Knife");
        sweep();
        h.release();
        ASSERT_EQ(done, 1);
        ASSERT_TRUE(waitFor(h, kCutKnifeIndi, 4.5));
    }
};
}  // namespace

TEST(DollCream, KnifeScoopsFourRestartingSwingsAndIsAToolOnlyAfterTheEntry) {
    Scene s;
    cb::Transform& k = s.knife->transform();
    const float fromX = k.localPosition().x;
    int restarts = 0;
    float lastX = fromX;
    s.h.runUntil([&] {
        const float x = k.localPosition().x;
        if (x > lastX + 0.3f) ++restarts;
        lastX = x;
        return false;
    }, 2.2);
    EXPECT_EQ(restarts, 3) << "each of the four swings starts again from the knife's place";
    EXPECT_NEAR(k.localPosition().x, 4.15f, 1e-4f);
    EXPECT_NEAR(k.localEulerAngles().z, 99.0f, 1e-3f);
    EXPECT_NEAR(s.st->CreamKnife->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(s.isTool());

    // A finger on the knife during the entry does not move it.
    s.h.press(kKnifeInBowl);
    s.h.dragTo({0, -3}, 0, 5);
    EXPECT_FALSE(s.isTool());
    EXPECT_GT(cb::distance(s.knifeAt(), cb::Vec2{0, -3}), 2.0f);
    s.h.release();

    ASSERT_TRUE(s.h.runUntil([&] { return s.isTool(); }, 1.5));
    EXPECT_NEAR(s.h.world().time(), 2.8, 2.5 / 60);
    EXPECT_EQ(s.knife->parent()->parent(), nullptr) << "handed over in world space";
    EXPECT_NEAR(k.localEulerAngles().z, 10.0f, 1e-3f);
    const cb::Vec3 settled = s.h.find("CreamingMode/BowlHolder/CreamBowl")->transform().localToWorld().apply(
        {2.11f, 0, 0});
    // The bowl was already leaving when the knife was let go: its place then.
    EXPECT_NEAR(k.position().y, settled.y, 1e-3f);
}

TEST(DollCream, CoveredWhileHeldTakesTheToolAwayAtOnceAndTheCuttingStageFollows) {
    Scene s;
    ASSERT_TRUE(s.h.runUntil([&] { return s.isTool(); }, 3.5));
    s.h.press("Knife");
    s.sweep();
    ASSERT_EQ(s.done, 1) << "the dome was covered";
    EXPECT_FALSE(s.isTool());
    EXPECT_FALSE(s.knife->GetComponent<cb::Collider2D>()->enabled());

    // Still held: the knife no longer follows the finger, and the release sends it nowhere.
    const cb::Vec2 held = s.knifeAt();
    s.h.dragTo(held + cb::Vec2{-2, -1}, 0, 5);
    EXPECT_NEAR(cb::distance(s.knifeAt(), held), 0.0f, 1e-4f);
    s.h.release();
    s.h.runFor(0.2);
    EXPECT_NEAR(cb::distance(s.knifeAt(), held), 0.0f, 1e-4f);

    // From wherever it was, it leaves for the world point (12, 2.54), clear of the widest screens.
    ASSERT_TRUE(s.h.runUntil([&] { return s.knifeAt().x > 12.0f - 1e-3f; }, 1.0));
    EXPECT_NEAR(s.knifeAt().y, 2.54f, 1e-3f);
    ASSERT_TRUE(waitFor(s.h, "CreamingMode/Plate/CakeBake2", 0.1));
    s.h.runFor(0.6);
    EXPECT_NEAR(s.st->CakeBake2->transform().localPosition().y, 3.61f, 1e-4f) << "the second cake sits on top";
    ASSERT_TRUE(waitFor(s.h, "CuttingMode", 1.0));
    EXPECT_FALSE(showing(s.h, "CreamingMode"));
    EXPECT_FALSE(s.knife->activeSelf()) << "the knife goes with its stage";
    EXPECT_EQ(s.h.scene(), "2.DollCakeCream");
    EXPECT_EQ(s.done, 1);
}

// A finger can paint the dome before the knife is handed over; creaming then
// ends without ever making the knife a tool.
TEST(DollCream, CoveredDuringTheEntryEndsWithoutATool) {
    Scene s;
    bool everTool = false;
    s.h.runFor(0.6);
    cb::Vec2 lo, hi;
    s.h.get<cb::SpriteRenderer>(kSurface)->worldBounds(lo, hi);
    s.h.pressAt({lo.x + 0.3f, hi.y - 0.3f});
    s.sweep(6);
    s.h.release();
    ASSERT_EQ(s.done, 1);
    ASSERT_LT(s.h.world().time(), 2.7) << "covered before the entry ended";
    ASSERT_TRUE(s.h.runUntil([&] {
        everTool = everTool || s.isTool();
        return showing(s.h, "CuttingMode");
    }, 4));
    EXPECT_FALSE(everTool);
    EXPECT_FALSE(showing(s.h, "CreamingMode"));
}

TEST(DollCakeCut, KnifeIsTakenOnceAndTheDressSceneOpensAfterTheCut) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toCutting());
    auto* cut = s.h.get<DollCakeCut>("CuttingMode");
    EXPECT_EQ(plays(s.h, "cake_cut"), 0);
    EXPECT_TRUE(showing(s.h, "CuttingMode/Plate2/Top/CutIndi"));

    s.h.press(kCutKnife);
    const double pressed = s.h.world().time();
    s.h.release();
    EXPECT_FALSE(showing(s.h, kCutKnifeIndi));
    EXPECT_TRUE(cut->KnifeAnim->enabled());
    EXPECT_TRUE(cut->CutSound->isPlaying());
    s.h.tap(kCutKnife);
    s.h.runFor(1.0);
    s.h.tap(kCutKnife);

    int colliderOn = 0;
    ASSERT_FALSE(s.h.runUntil([&] {
        colliderOn += cut->KnifeCol->enabled();
        return !showing(s.h, "CuttingMode/Plate2/Top/CutIndi");
    }, 6 - (s.h.world().time() - pressed) - 1.5 / 60)) << "the knife saws for 6 s";
    ASSERT_TRUE(s.h.runUntil([&] { return !showing(s.h, "CuttingMode/Plate2/Top/CutIndi"); }, 0.1));
    EXPECT_FALSE(cut->CutSound->isPlaying());
    EXPECT_FALSE(cut->KnifeAnim->enabled());

    cb::Vec3 upper, plate;
    ASSERT_TRUE(s.h.runUntil([&] {
        if (s.h.scene() == "LoadingScene") return true;
        colliderOn += cut->KnifeCol->enabled();
        upper = cut->UpperPart->transform().localPosition();
        plate = cut->Plate2->transform().position();
        return false;
    }, 2));
    EXPECT_NEAR(s.h.world().time() - pressed, 6 + 0.2 + 0.8 + 0.5, 2.5 / 60);
    EXPECT_EQ(colliderOn, 0);
    EXPECT_EQ(plays(s.h, "cake_cut"), 1) << "one press, one cut";
    EXPECT_NEAR(upper.x, -14.0f, 1e-4f);
    EXPECT_NEAR(upper.y, 3.0f, 1e-4f);
    EXPECT_NEAR(plate.x, -13.0f, 1e-4f) << "the plate leaves to a world place";
    EXPECT_EQ(crossScene(s.h.world()).LoadScene, "3.BlueDollDressShape");
    EXPECT_EQ(s.h.services().store.GetInt("firsttime"), 1);
}

TEST(DollCakeCut, KnifeTakesNoPressBeforeItArrives) {
    Scene s;
    s.h.find("CreamingMode")->SetActive(false);
    s.h.find("CuttingMode")->SetActive(true);
    s.h.runFor(0.7);  // the knife is on its way
    s.h.tap(kCutKnife);
    EXPECT_EQ(plays(s.h, "cake_cut"), 0);
    ASSERT_TRUE(waitFor(s.h, kCutKnifeIndi, 0.4));
    s.h.tap(kCutKnife);
    EXPECT_EQ(plays(s.h, "cake_cut"), 1);
}

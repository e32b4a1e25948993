// Dress shaping in its scene, for every doll colour: the colour's dress and
// threshold, shaping only while the pin is held, judged only on the release
// (a bone exactly at the threshold is shaped), then the colour's decoration.
#include <gtest/gtest.h>

#include <cmath>

#include "doll_util.h"
#include "engine/physics/Collider2D.h"
#include "game/doll/DollDressShape.h"
#include "support/game/CrossSceneSetup.h"

using namespace doll;

namespace {
constexpr const char* kStation = "DressStation";
constexpr const char* kPin = "DressStation/Pin";
constexpr const char* kPinIndi = "DressStation/Pin/PinIndi";
// Indexed by dress number, in the same order as the bone lists and the decorations in the case
// table below.
const char* const kDresses[] = {"PinkCream", "YellowCream", "BlueCream", "Yellow2Cream"};

// The bone sinks as the dress is shaped, and the dress counts as shaped once this is at or below
// Bone4_Val. It needs a selected bone, so it must not be called for a dress without bones.
float boneY(const DollDressShape* st) { return st->SelectedBone->transform().localPosition().y; }
}  // namespace

TEST(DollDress, EachColourShapesItsOwnDressAndOpensItsDecoration) {
    struct Case {
        int colour;
        int dress;
        float threshold;
        const char* decoration;
    };
    // Colours 0 to 3 have a dress each. Anything outside, such as 5 or -2, falls back to dress 0
    // with its threshold and decoration.
    const Case cases[] = {{0, 0, 0.58f, "4.PinkDollDecor"},    {1, 1, 0.0f, "5.YellowDollDecor"},
                          {2, 2, 0.3f, "6.BlueDollDecor"},     {3, 3, 0.3f, "5.Yellow2DollDecor"},
                          {5, 0, 0.58f, "4.PinkDollDecor"},    {-2, 0, 0.58f, "4.PinkDollDecor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour));
        Harness h("3.BlueDollDressShape", dollColour(c.colour));
        auto* st = h.get<DollDressShape>(kStation);
        ASSERT_TRUE(waitFor(h, kPinIndi, 1.6));
        // A warning is expected exactly when the colour had to fall back: 5 gives dress 0 and
        // warns, 3 gives dress 3 and stays silent.
        EXPECT_EQ(warned(h, "DollDressShape"), c.colour != c.dress);
        EXPECT_EQ(st->Bone4_Val, c.threshold);
        const std::vector<cb::GameObject*>* bones[] = {&st->AllBones, &st->AllYellowBones, &st->AllBlueBones,
                                                       &st->AllYellow2Bones};
        EXPECT_EQ(st->SelectedBone, bones[c.dress]->front());
        EXPECT_EQ(st->SelectedCream, h.find(std::string(kStation) + "/" + kDresses[c.dress]));
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(showing(h, std::string(kStation) + "/" + kDresses[d]), d == c.dress) << kDresses[d];
        // If the bone started at or below the threshold, the first release would finish the dress
        // without any shaping.
        EXPECT_GT(boneY(st), st->Bone4_Val) << "the cream comes in unshaped";

        // Held until the dress is shaped and beyond: nothing moves on while the pin is held.
        auto* skin = st->SelectedCream->GetComponent<cb::SkinnedSprite>();
        const std::vector<cb::Vec2> unshaped = mesh(*skin);
        h.press(kPin);
        ASSERT_TRUE(h.runUntil([&] { return boneY(st) <= st->Bone4_Val; }, 4)) << "the animation shapes the dress";
        // Half a second past the threshold with the pin still held. If reaching the threshold were
        // enough by itself, the pin and the plate would have begun to leave by now.
        h.runFor(0.5);
        EXPECT_GT(largestShift(unshaped, mesh(*skin)), 0.5f) << "the bones bend the dress";
        EXPECT_TRUE(st->PinCol->enabled());
        EXPECT_NEAR(st->Pin->transform().localPosition().x, 0.58f, 1e-4f);
        EXPECT_NEAR(st->Plate->transform().localPosition().x, 0.0f, 1e-4f);

        h.release();
        const double released = h.world().time();
        EXPECT_FALSE(st->PinCol->enabled());
        EXPECT_FALSE(st->RollingSound->isPlaying());
        EXPECT_FALSE(showing(h, kPinIndi));
        cb::Vec3 pin, dressAt;
        // Positions are noted every frame so that the last ones before the change are kept. The
        // scene is checked first because the station's objects belong to the scene being left.
        ASSERT_TRUE(h.runUntil([&] {
            if (h.scene() == "LoadingScene") return true;
            pin = st->Pin->transform().localPosition();
            dressAt = st->SelectedCream->transform().position();
            return false;
        }, 2));
        // The loading screen is due one second after the release, however long the pin was held
        // before it.
        EXPECT_NEAR(h.world().time() - released, 1.0, 2.5 / 60);
        EXPECT_NEAR(pin.x, 15.0f, 1e-4f);
        EXPECT_LT(dressAt.x, -10.0f) << "the dress leaves with the plate";
        EXPECT_EQ(crossScene(h.world()).LoadScene, c.decoration);
        EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
    }
}

TEST(DollDress, PinTakesNoPressBeforeItArrives) {
    Harness h("3.BlueDollDressShape");
    auto* st = h.get<DollDressShape>(kStation);
    // The pin arrives at 1.5 s. This press runs from 1.2 s to 1.4 s, so it begins and ends while
    // the pin is still moving.
    h.runFor(1.2);  // the pin is on its way
    const float y = boneY(st);
    h.press(kPin);
    h.runFor(0.2);
    h.release();
    // Compared exactly, since an ignored press must not move the bone even by a rounding error.
    EXPECT_EQ(boneY(st), y);
    EXPECT_FALSE(st->DollShapeAnim->enabled());
    EXPECT_EQ(plays(h, "rolling_pin"), 0);
    ASSERT_TRUE(waitFor(h, kPinIndi, 0.3));
    EXPECT_NEAR(h.world().time(), 1.5, 2.5 / 60);
}

TEST(DollDress, EarlyReleaseKeepsTheShapeAndTheNextPressGoesOnFromIt) {
    Harness h("3.BlueDollDressShape");
    auto* st = h.get<DollDressShape>(kStation);
    ASSERT_TRUE(waitFor(h, kPinIndi, 1.6));
    const float start = boneY(st);
    h.press(kPin);
    EXPECT_FALSE(showing(h, kPinIndi));
    EXPECT_TRUE(st->RollingSound->isPlaying());
    h.runFor(1.0);
    h.release();
    const float partial = boneY(st);
    // The shape has to be truly partial, clearly begun but short of the threshold, or the release
    // would finish the dress.
    EXPECT_LT(partial, start - 0.1f);
    EXPECT_GT(partial, st->Bone4_Val);
    EXPECT_TRUE(showing(h, kPinIndi));
    EXPECT_TRUE(st->PinCol->enabled());
    EXPECT_FALSE(st->RollingSound->isPlaying());
    EXPECT_FALSE(st->DollShapeAnim->enabled());
    h.runFor(1.0);
    EXPECT_EQ(boneY(st), partial) << "the dress stays as far as it was shaped";

    h.press(kPin);
    h.runFor(0.1);
    EXPECT_LT(boneY(st), partial) << "shaping goes on from there";
    // The rolling sound starts anew with each press, so two presses make two plays.
    EXPECT_EQ(plays(h, "rolling_pin"), 2);
    h.release();
}

TEST(DollDress, ReleaseExactlyAtTheThresholdCompletes) {
    struct Case {
        const char* name;
        bool above;
    };
    for (const Case& c : {Case{"at the threshold", false}, Case{"just above it", true}}) {
        SCOPED_TRACE(c.name);
        Harness h("3.BlueDollDressShape");
        auto* st = h.get<DollDressShape>(kStation);
        ASSERT_TRUE(waitFor(h, kPinIndi, 1.6));
        h.press(kPin);
        h.runFor(1.0);
        // Move the mark to where the bone stands now, or a hair below it.
        const float y = boneY(st);
        // The animation cannot be stopped on an exact value, so the threshold is moved to the
        // bone. nextafter gives the closest float below y, which leaves the bone above the mark by
        // the smallest possible step: that must not complete, while equality must.
        st->Bone4_Val = c.above ? std::nextafter(y, -1.0f) : y;
        h.release();
        EXPECT_EQ(showing(h, kPinIndi), c.above);
        EXPECT_EQ(st->PinCol->enabled(), c.above);
        // A finished dress reaches the loading screen in 1 s, so 1.5 s without it is enough to
        // show that the release did not count.
        EXPECT_EQ(waitForLoading(h, 1.5), !c.above);
    }
}

// A dress without bones has nothing to measure: the scene is told so, and the
// child is not left pressing for ever.
TEST(DollDress, DressWithoutBonesSaysSoAndStillFinishes) {
    Harness h("3.BlueDollDressShape");
    auto* st = h.get<DollDressShape>(kStation);
    // Emptied before the wait below, in which the station looks for its first bone.
    st->AllBones.clear();
    ASSERT_TRUE(waitFor(h, kPinIndi, 1.6));
    EXPECT_EQ(st->SelectedBone, nullptr);
    EXPECT_TRUE(h.log().contains("DollDressShape on DressStation: the first bone of the dress is not bound",
                                 cb::LogLevel::Error));
    // A plain tap is enough here: with no bone to compare, the first release finishes the dress.
    h.tap(kPin);
    ASSERT_TRUE(waitForLoading(h, 1.5));
    EXPECT_EQ(crossScene(h.world()).LoadScene, "4.PinkDollDecor");
}

// Fondant in its scene: the pin rolls the slab only while held and carries on
// from where a release left it; each colour gets its fondant and its cutting
// stage; the cutter is taken once, and the cut's timing follows its bones.
#include <gtest/gtest.h>

#include "doll_util.h"
#include "engine/physics/Collider2D.h"
#include "game/doll/PondantCutting.h"
#include "game/doll/PondantMake.h"
#include "support/game/CrossSceneSetup.h"

using namespace doll;

namespace {
constexpr const char* kStation = "PondantStation";
constexpr const char* kPin = "PondantStation/RollingMode/RollingPin";
constexpr const char* kRollIndi = "PondantStation/RollingMode/RollingPin/RollingIndi";
// Indexed by colour, in the order pink, yellow, blue, second yellow. These are strings so that the
// paths of child objects can be appended.
const std::string kStages[] = {"PondantStation/CuttingMode", "PondantStation/YellowCuttingMode",
                               "PondantStation/BlueCuttingMode", "PondantStation/Yellow2CuttingMode"};

cb::Vec3 slab(PondantMake* st) { return st->Pondant->transform().localScale(); }

// Holds the pin until the slab is rolled out and lets go.
void rollOut(Harness& h, PondantMake* st) {
    // The pin takes no press before its hint shows, so the hint is awaited first. A failure here
    // leaves only this helper; callers have to check for it.
    ASSERT_TRUE(waitFor(h, kRollIndi, 1.5));
    h.press(kPin);
    ASSERT_TRUE(h.runUntil([&] { return slab(st).x >= PondantMake::kRolled.x; }, 4));
    h.release();
}

// Rolled out, and the colour's knife is ready to be tapped.
PondantCutting* toCutting(Harness& h, int colour) {
    // This helper returns a value, and gtest's ASSERT macros work only in functions returning
    // void. So it uses EXPECT and goes on after a failure, and the caller guards against that.
    auto* st = h.get<PondantMake>(kStation);
    rollOut(h, st);
    EXPECT_TRUE(waitFor(h, kStages[colour] + "/Knife/KnifeIndi", 2.5));
    return h.get<PondantCutting>(kStages[colour]);
}
}  // namespace

TEST(DollFondant, PinAndKnifeTakeNoPressBeforeTheyArrive) {
    Harness h("1.Dollpondant");
    auto* st = h.get<PondantMake>(kStation);
    // The pin arrives at 1.0 s. The press lasts from 0.7 s to 0.85 s, so both it and its release
    // fall before that.
    h.runFor(0.7);  // the pin is on its way to the slab
    const cb::Vec3 before = slab(st);
    h.press(kPin);
    h.runFor(0.15);
    h.release();
    EXPECT_EQ(slab(st).x, before.x);
    EXPECT_FALSE(st->RollingAnim->enabled());
    EXPECT_EQ(plays(h, "rolling_pin"), 0);
    ASSERT_TRUE(waitFor(h, kRollIndi, 0.3));
    EXPECT_NEAR(h.world().time(), 1.0, 2.5 / 60);

    ASSERT_NO_FATAL_FAILURE(rollOut(h, st));
    ASSERT_TRUE(waitFor(h, kStages[0], 1.1));
    auto* cut = h.get<PondantCutting>(kStages[0]);
    // Counted from the moment the cutting stage shows. The knife's hint follows within the next
    // 0.4 s, so this tap lands before the knife is ready and the same tap further down works.
    h.runFor(0.7);  // the knife is on its way
    h.tap(kStages[0] + "/Knife");
    EXPECT_EQ(plays(h, "fondant_cut"), 0);
    EXPECT_FALSE(cut->KnifeAnim->enabled());
    ASSERT_TRUE(waitFor(h, kStages[0] + "/Knife/KnifeIndi", 0.4));
    h.tap(kStages[0] + "/Knife");
    EXPECT_EQ(plays(h, "fondant_cut"), 1);
}

TEST(DollFondant, EarlyReleaseKeepsTheStretchAndTheNextPressRollsWhatIsLeft) {
    Harness h("1.Dollpondant");
    auto* st = h.get<PondantMake>(kStation);
    ASSERT_TRUE(waitFor(h, kRollIndi, 1.5));
    const cb::Vec3 start = slab(st);
    // The station holds its slab as a plain sprite; the cast gives access to the bones that the
    // pin presses down.
    auto* skin = dynamic_cast<cb::SkinnedSprite*>(st->PondantSp);
    ASSERT_NE(skin, nullptr);
    h.press(kPin);
    float dip = 0;  // the pin presses the slab's bones down where it passes
    // The condition never holds, so this runs for the full 1.2 s with the pin held and keeps the
    // lowest height any bone reached.
    h.runUntil([&] {
        for (cb::GameObject* b : skin->bones) dip = std::min(dip, b->transform().localPosition().y);
        return false;
    }, 1.2);
    EXPECT_FALSE(showing(h, kRollIndi));
    EXPECT_TRUE(st->RollingAnim->enabled());
    EXPECT_TRUE(st->RollingPinSound->isPlaying());
    EXPECT_LT(dip, -0.1f);
    h.release();

    const cb::Vec3 partial = slab(st);
    // The stretch must be clearly begun and clearly unfinished, with 0.1 to spare on both sides,
    // or the rest of the test would have nothing left to roll.
    EXPECT_GT(partial.x, start.x + 0.1f);
    EXPECT_LT(partial.x, PondantMake::kRolled.x - 0.1f);
    EXPECT_TRUE(showing(h, kRollIndi));
    EXPECT_TRUE(st->RollingPinCol->enabled());
    EXPECT_FALSE(st->RollingAnim->enabled());
    EXPECT_FALSE(st->RollingPinSound->isPlaying());
    h.runFor(1.0);
    // Compared exactly: a second after the release the slab may neither spring back nor creep on.
    EXPECT_EQ(slab(st).x, partial.x) << "the stretch stays where the release left it";
    EXPECT_EQ(slab(st).y, partial.y);

    // The next press rolls the rest at the same speed: only what is left takes time.
    const double rest = cb::distance(partial, PondantMake::kRolled) / PondantMake::kRollSpeed;
    h.press(kPin);
    const double pressed = h.world().time();
    ASSERT_TRUE(h.runUntil([&] { return slab(st).x >= PondantMake::kRolled.x; }, rest + 1));
    EXPECT_NEAR(h.world().time() - pressed, rest, 2.5 / 60);
    // Only the width was waited for. The height has to arrive in the same frame, because both move
    // along one straight line to kRolled.
    EXPECT_NEAR(slab(st).y, PondantMake::kRolled.y, 1e-5f);

    // Rolled out, but nothing moves on until the pin is let go.
    h.runFor(1.5);
    EXPECT_TRUE(showing(h, kPin));
    EXPECT_FALSE(showing(h, kStages[0]));
    h.release();
    EXPECT_FALSE(st->RollingPinCol->enabled());
    EXPECT_FALSE(showing(h, kRollIndi));
    ASSERT_TRUE(waitFor(h, kStages[0], 1.1));
    EXPECT_FALSE(showing(h, "PondantStation/RollingMode"));
}

TEST(DollFondant, EachColourRollsItsFondantAndCutsOnItsOwnBoard) {
    struct Case {
        int colour;
        int stage;
        const char* fondant;
    };
    // Colours 0 to 3 have their own fondant and board. Outside that range, as with 4 and -1, the
    // pink ones are used and a warning is expected.
    const Case cases[] = {{0, 0, "fondant_sheet_pink"}, {1, 1, "fondant_sheet_yellow"},
                          {2, 2, "fondant_sheet_blue"}, {3, 3, "fondant_sheet_yellow2"},
                          {4, 0, "fondant_sheet_pink"}, {-1, 0, "fondant_sheet_pink"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("colour " + std::to_string(c.colour));
        Harness h("1.Dollpondant", dollColour(c.colour));
        auto* st = h.get<PondantMake>(kStation);
        h.runFrames(1);
        EXPECT_EQ(st->PondantSp->spriteName(), std::string(c.fondant));
        EXPECT_EQ(warned(h, "PondantMake"), c.colour != c.stage);
        // The stage is passed and not the colour, because it is used as an index into the four
        // stage paths; 4 or -1 would read outside them.
        ASSERT_NO_FATAL_FAILURE(toCutting(h, c.stage));
        for (int s = 0; s < 4; ++s) EXPECT_EQ(showing(h, kStages[s]), s == c.stage) << kStages[s];
        EXPECT_FALSE(showing(h, "PondantStation/RollingMode"));
        const std::string piece = kStages[c.stage] + "/Board/Track/Pondant/PondantPiece";
        // Adding 14 skips the prefix "fondant_sheet_" and leaves the colour:
        // "fondant_sheet_yellow2" becomes "yellow2", so the piece must be "fondant_piece_yellow2".
        // A sheet name with a prefix of another length would break this.
        EXPECT_EQ(h.get<cb::SpriteRenderer>(piece)->spriteName(), std::string("fondant_piece_") + (c.fondant + 14))
            << "the piece is cut from fondant of the same colour";

        h.tap(kStages[c.stage] + "/Knife");
        ASSERT_TRUE(waitForLoading(h, 6));
        EXPECT_EQ(crossScene(h.world()).LoadScene, "BatterMake");
        EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
    }
}

TEST(DollFondant, OneKnifePressCutsThePieceAndTheSceneChangesAfterTheWaves) {
    struct Case {
        const char* name;
        bool keepBones;
    };
    for (const Case& c : {Case{"the scene's bones", true}, Case{"no bones", false}}) {
        SCOPED_TRACE(c.name);
        Harness h("1.Dollpondant");
        PondantCutting* st = toCutting(h, 0);
        ASSERT_NE(st, nullptr);
        // Cleared once the stage is ready but before the knife is tapped, so the cut itself runs
        // with no bones to wave.
        if (!c.keepBones) st->AllBones.clear();
        const size_t n = st->AllBones.size();
        ASSERT_EQ(n, c.keepBones ? 6u : 0u);
        std::vector<float> restY;
        for (cb::GameObject* b : st->AllBones) restY.push_back(b->transform().localPosition().y);
        // Taken in world space because the piece sits under the fondant in the scene. The fondant
        // slides away after the cut, and a local position would not show whether the piece was
        // carried along.
        const cb::Vec3 pieceAt = st->PondantPiece->transform().position();
        auto* sheet = h.get<cb::SkinnedSprite>(kStages[0] + "/Board/Track/Pondant/Sheet");
        const std::vector<cb::Vec2> flat = mesh(*sheet);

        h.tap(kStages[0] + "/Knife");
        const double tapped = h.world().time();
        EXPECT_FALSE(st->KnifeCol->enabled());
        EXPECT_FALSE(showing(h, kStages[0] + "/Knife/KnifeIndi"));
        EXPECT_TRUE(st->KnifeAnim->enabled());
        // Pressed again during the cut. The single cutting sound counted below shows that this had
        // no effect.
        h.tap(kStages[0] + "/Knife");

        // Follow the cut up to the frame that asks for the loading screen.
        float risen = 0, bent = 0;
        bool done = false;
        cb::Vec3 pieceLast, pondantLast, knifeLast;
        std::vector<float> lastY(n);
        int knifeOrder = 0;
        // Each frame overwrites the last known positions, so after the loop they hold the state
        // just before the loading screen. Once that is up the loop returns before touching the
        // stage, whose objects belong to the scene being left.
        ASSERT_TRUE(h.runUntil([&] {
            if (h.scene() == "LoadingScene") return true;
            for (size_t i = 0; i < n; ++i) {
                lastY[i] = st->AllBones[i]->transform().localPosition().y;
                risen = std::max(risen, lastY[i] - restY[i]);
            }
            if (!done) bent = std::max(bent, largestShift(flat, mesh(*sheet)));
            done = st->Pondant->transform().localPosition().x < -10;
            pieceLast = st->PondantPiece->transform().position();
            pondantLast = st->Pondant->transform().localPosition();
            knifeLast = st->Knife->transform().localPosition();
            knifeOrder = st->KnifeSp->sortingOrder();
            return false;
        }, 8));
        // Each bone adds 0.45 s to a fixed 1.8 s: six bones give 1.8 + 2.7 = 4.5 s, none gives 1.8
        // s.
        EXPECT_NEAR(h.world().time() - tapped, 1.8 + 0.45 * static_cast<double>(n), 2.5 / 60);
        EXPECT_EQ(plays(h, "fondant_cut"), 1) << "the second press did nothing";
        EXPECT_EQ(crossScene(h.world()).LoadScene, "BatterMake");

        // Without bones nothing rises or bends, so the wave is checked only when there are some.
        // The rest of the ending must be the same in both cases.
        if (n > 0) {
            EXPECT_NEAR(risen, PondantCutting::kWave, 1e-4f);
            EXPECT_GT(bent, 0.3f) << "the wave bends the fondant";
        }
        for (size_t i = 0; i < n; ++i) EXPECT_NEAR(lastY[i], restY[i], 1e-4f) << "bone " << i << " fell back";
        // The fondant is checked by its local place and the piece by its world place: one must
        // have left while the other has not moved.
        EXPECT_NEAR(pondantLast.x, -11.0f, 1e-4f);
        EXPECT_NEAR(cb::distance(pieceLast, pieceAt), 0.0f, 1e-4f) << "the piece stays where it was cut";
        EXPECT_NEAR(knifeLast.x, 12.0f, 1e-4f);
        EXPECT_NEAR(knifeLast.y, 2.0f, 1e-4f);
        EXPECT_EQ(knifeOrder, 20);
    }
}

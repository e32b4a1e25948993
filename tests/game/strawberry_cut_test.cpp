// Strawberry cutting in its scene: one chop per strawberry, in list order, the
// split and the way out; a small fixture shows the halves falling before the
// cut face takes the place of one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/strawberry/CutController.h"
#include "game/strawberry/KnifeHandler.h"
#include "strawberry_util.h"
#include "support/game/CrossSceneSetup.h"

using namespace straw;

namespace {
constexpr const char* kStation = "CutStation";
constexpr const char* kKnife = "CutStation/KnifeStage/Knife";
constexpr const char* kIndi = "CutStation/KnifeStage/Knife/Indi";

// The child order of a strawberry matters here: children 0 and 1 are the two pieces, child 2 is
// the cut face, as the fixture further down also lays them out.
cb::GameObject* cutFace(CutController& st, size_t i) { return st.Strawberries[i]->child(2); }
}  // namespace

// Plays the scene through by tapping the knife, while watch() samples the state from inside the
// runUntil conditions. What it gathers is compared only at the end, when the scene has changed.
TEST(StrawberryCut, OneChopPerStrawberryInListOrderThenTheBlender) {
    Harness h("1.StrawberryCut");
    auto* st = h.get<CutController>(kStation);
    auto* knife = h.get<KnifeHandler>(kKnife);
    const size_t n = st->Strawberries.size();
    ASSERT_EQ(n, 4u);

    // Which strawberry shows its cut face, in order, and the count at that moment.
    std::vector<size_t> faces;
    std::vector<int> counterAtFace;
    int armings = 0;
    // Starts from the collider's present state, so that only a later change from off to on counts
    // as an arming.
    bool armed = knife->_col->enabled();
    // Sees only what holds at the moment it is called. Each tap switches the collider off, and the
    // run that waits for the cut face notes that, so the next arming is a new change and is
    // counted.
    auto watch = [&] {
        if (knife->_col->enabled() && !armed) ++armings;
        armed = knife->_col->enabled();
        for (size_t i = 0; i < n; ++i)
            if (cutFace(*st, i)->activeSelf() && std::find(faces.begin(), faces.end(), i) == faces.end()) {
                faces.push_back(i);
                // Taken when the face is first seen, so it tells whether the count moves before or
                // after the split.
                counterAtFace.push_back(st->Counter);
            }
    };
    EXPECT_FALSE(knife->enabled()) << "the knife waits disarmed until the first strawberry is in place";

    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // watch() comes before the check for the hint, so an arming in the very frame that ends
        // the wait is still counted.
        ASSERT_TRUE(h.runUntil([&] { watch(); return showing(h, kIndi); }, 3));
        // Every arrival brings the knife back to its place above the board, upright.
        const cb::Vec3 at = knife->transform().position();
        EXPECT_NEAR(at.x, st->KnifePos.x, 1e-3f);
        EXPECT_NEAR(at.y, st->KnifePos.y, 1e-3f);
        EXPECT_NEAR(knife->transform().eulerAngles().z, 0, 1e-3f);
        EXPECT_NEAR(knife->transform().localEulerAngles().x, 0, 1e-3f);
        EXPECT_EQ(st->Counter, static_cast<int>(i));
        EXPECT_EQ(st->Strawberries[i]->transform().localScale().x, 1.0f);

        // Read before the tap, because the chop moves the knife along this axis.
        const float armedX = knife->transform().localPosition().x;
        h.tap(kKnife);
        EXPECT_FALSE(knife->_col->enabled());
        EXPECT_FALSE(showing(h, kIndi));
        h.tap(kKnife);  // straight after: nothing is armed to take it
        h.runFor(0.3);
        h.tap(kKnife);  // still chopping
        // An index enters faces only once, so the size reaches i + 1 just when a strawberry not
        // seen before shows its face.
        ASSERT_TRUE(h.runUntil([&] { watch(); return faces.size() == i + 1; }, 2));
        // The next pass expects the knife upright at KnifePos again, so this tilt and shift must
        // be undone by the following arrival.
        if (i == 0) {
            // The split leaves the knife a unit further along its local x and tilted to -12.
            h.runFor(0.7);
            EXPECT_NEAR(knife->transform().localPosition().x, armedX + 1, 1e-3f);
            EXPECT_NEAR(knife->transform().eulerAngles().z, -12, 1e-2f);
        }
    }
    ASSERT_TRUE(h.runUntil(
        [&] {
            // Must come before watch(), which reads through st and knife; those pointers are no
            // longer valid once the scene has been unloaded. The checks after this run use only
            // gathered values and the harness.
            if (h.scene() != "1.StrawberryCut") return true;  // the station is gone with its scene
            watch();
            return false;
        },
        4));

    EXPECT_EQ(faces, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(counterAtFace, (std::vector<int>{0, 1, 2, 3})) << "the count moves on only after the split";
    // One arming for each of the four strawberries, and none after the last.
    EXPECT_EQ(armings, 4);
    // Three taps on each of four strawberries make twelve, yet only four chops sound: the taps on
    // a disarmed knife do nothing.
    EXPECT_EQ(plays(h, "knife_chop"), 4);
    EXPECT_EQ(crossScene(h.world()).LoadScene, "2.StrawberryBlend");
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
    EXPECT_EQ(h.scene(), "LoadingScene");
}

TEST(StrawberryCut, AnEmptyListLeavesHalfASecondAfterTheStartWithoutShowingTheKnife) {
    Harness h("1.StrawberryCut");
    auto* st = h.get<CutController>(kStation);
    st->Strawberries.clear();
    bool knifeSeen = false;
    auto look = [&] {
        if (h.scene() != "1.StrawberryCut") return true;
        knifeSeen = knifeSeen || showing(h, kKnife);
        return false;
    };
    // The two runs bracket the moment of leaving: not within 0.49 s, but before 0.54 s have
    // passed.
    ASSERT_FALSE(h.runUntil(look, 0.49));
    ASSERT_TRUE(h.runUntil(look, 0.05));
    EXPECT_FALSE(knifeSeen);
    EXPECT_EQ(crossScene(h.world()).LoadScene, "2.StrawberryBlend");
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
}

// Repeats the first chop in a new scene for each seed and compares the speeds between the runs.
TEST(StrawberryCut, TheFlungHalfAlwaysGetsTheSamePushOnlyItsSpinIsRandom) {
    std::vector<cb::Vec2> pushes;
    std::vector<float> spins;
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Harness h("1.StrawberryCut");
        h.world().random().reseed(seed);
        auto* st = h.get<CutController>(kStation);
        ASSERT_TRUE(waitFor(h, kIndi, 3));
        ASSERT_GE(st->Parts.size(), 2u);
        cb::Rigidbody2D* flung = st->Parts[0];
        EXPECT_EQ(&flung->gameObject(), st->Strawberries[0]->child(0)) << "the first piece is the first child";
        h.tap(kKnife);
        // Read in the frame of the push, before any physics step has acted on it;
        // the half stood still on the board until then.
        ASSERT_TRUE(h.runUntil([&] { return flung->velocity().x > 1; }, 2));
        const float m = flung->effectiveMass();
        // The push acts as an impulse of (7, 0.7), so the speed depends on the mass: a half of
        // mass 2 would leave at 3.5 and 0.35.
        EXPECT_NEAR(flung->velocity().x, 7 / m, 0.02f);
        EXPECT_NEAR(flung->velocity().y, 0.7f / m, 0.05f);
        EXPECT_LE(std::fabs(flung->angularVelocity()), 300.0f);
        pushes.push_back(flung->velocity());
        spins.push_back(flung->angularVelocity());
    }
    for (size_t i = 1; i < pushes.size(); ++i) {
        EXPECT_FLOAT_EQ(pushes[i].x, pushes[0].x);
        EXPECT_FLOAT_EQ(pushes[i].y, pushes[0].y);
    }
    // Two equal spins are allowed; this fails only if all three seeds give the same one.
    EXPECT_TRUE(spins[0] != spins[1] || spins[1] != spins[2]);
}

namespace {
// One strawberry held a little above a floor, so its pieces visibly fall at
// the cut; the knife and the tray are bare.
constexpr const char* kFallFixture = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Floor", "position": [0, -2.5, 0], "components": [{"type": "BoxCollider2D", "size": [30, 1]}]},
  {"name": "Station", "components": [{"type": "CutController", "StarwberryPos": [0, 1], "KnifePos": [0.5, 3],
    "Strawberries": ["Berry"], "Knife": "Knife", "CuttingTray": "Tray"}]},
  {"name": "Tray"},
  {"name": "Berry", "position": [-4, 1, 0], "scale": 0.5, "rotation": [0, 0, 30], "children": [
    {"name": "Flung", "position": [0.35, 0, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 1]}]},
    {"name": "Stays", "position": [-0.35, 0, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [0.6, 1]}]},
    {"name": "Face", "active": false}]},
  {"name": "Knife", "active": false, "position": [8, 3, 0], "components": [
    {"type": "BoxCollider2D", "enabled": false, "isTrigger": true, "size": [2, 1]},
    {"type": "KnifeHandler", "enabled": false, "Y_Val": 1.8, "_col": "Knife",
     "OnComplete": [{"target": "Station", "call": "CutController.OnKnife_Comp"}]}]}
]})";
}  // namespace

// Lets the second piece drop from its held height to the floor, then checks that the face appears
// there and not where the piece was before the cut.
TEST(StrawberryCut, TheCutFaceTakesThePlaceWhereTheSecondPieceLiesAfterItsFall) {
    Harness h = Harness::fromJson(kFallFixture);
    auto* knife = h.get<KnifeHandler>("Knife");
    cb::GameObject* stays = h.find("Berry/Stays");
    cb::GameObject* face = h.find("Berry/Face");
    double choppedAt = -1;
    // Added beside the call to the station that the fixture wires to the same event, so it only
    // notes the time.
    knife->OnComplete.AddListener([&] { choppedAt = h.world().time(); });

    // Waits on the collider, since the knife in this fixture has no hint to look for.
    ASSERT_TRUE(h.runUntil([&] { return knife->_col->enabled(); }, 2));
    const cb::Vec3 berry = h.find("Berry")->transform().localScale();
    // The fixture starts the strawberry at scale 0.5 and turned by 30 degrees, so both checks show
    // a real change.
    EXPECT_FLOAT_EQ(berry.x, 1.0f) << "brought to scale 1 as it arrives";
    EXPECT_NEAR(h.find("Berry")->transform().eulerAngles().z, 0, 1e-3f);
    const float heldAt = stays->transform().position().y;
    h.tap("Knife");
    ASSERT_TRUE(h.runUntil([&] { return face->activeSelf(); }, 3));
    // The tolerance is 0.025 s, one and a half frames at 60 a second.
    EXPECT_NEAR(h.world().time() - choppedAt, 0.9, 1.5 / 60);
    EXPECT_FALSE(stays->activeSelf());
    // The piece is already inactive, but its transform still holds the place where it came to lie.
    const cb::Vec3 lies = stays->transform().position();
    // The floor's top is at -2 and the piece is 1 high, so lying flat its middle is near -1.5,
    // about 2.5 below the height of 1 where it was held.
    EXPECT_LT(lies.y, heldAt - 1) << "the piece has fallen onto the floor";
    const cb::Vec3 shown = face->transform().position();
    EXPECT_NEAR(shown.x, lies.x, 1e-4f);
    EXPECT_NEAR(shown.y, lies.y, 1e-4f);

    h.runFor(0.45);
    // The whole strawberry shrinks from 1 to 0.7 once the face is out.
    EXPECT_NEAR(h.find("Berry")->transform().localScale().x, 0.7f, 1e-4f);
}

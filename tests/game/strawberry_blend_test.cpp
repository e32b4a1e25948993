// Strawberry blending in its scene: drops while the finger is held, which of
// them count, the full bar, the switch after the lid, the arrow into the jar;
// a fixture for the edge remover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/helpers/DownArrowEffect.h"
#include "game/strawberry/BlenderController.h"
#include "strawberry_util.h"
#include "support/game/CrossSceneSetup.h"

using namespace straw;

namespace {
constexpr const char* kStation = "BlendStation";
constexpr const char* kHandIndi = "BlendStation/HandIndi";
constexpr const char* kSwitch = "BlenderStage/Blender/Switch";

struct Scene {
    explicit Scene(int fps = 60, cb::test::HarnessOptions opts = {}) : h("2.StrawberryBlend", opts) {
        h.setFps(fps);
        st = h.get<BlenderController>(kStation);
    }
    Harness h;
    BlenderController* st = nullptr;

    /// Dropped strawberries that are still there.
    size_t dropped() const { return st->StrawParent->childCount(); }
    /// Blender in, dropping on.
    void toDropping() {
        ASSERT_TRUE(h.runUntil([&] { return st->Generator; }, 1));
        ASSERT_TRUE(showing(h, kHandIndi));
    }
    /// Presses at an exact screen point, bypassing the harness's world-to-screen step.
    void pressScreen(cb::Vec2 s) {
        h.world().input().fingerDown(0, s);
        h.runFrames(1);
        at = s;
    }
    void releaseScreen() {
        h.world().input().fingerUp(0, at);
        h.runFrames(1);
    }
    /// Holds over the jar until ten have counted.
    void fillJar() {
        h.pressAt({0, 3});
        ASSERT_TRUE(h.runUntil([&] { return st->counter == 10; }, 4));
        h.release();
    }
    cb::Vec2 at{};
};

/// A screen x whose world x, through the scene's own camera, is the last
/// one inside the opening (inside) or the first one on its edge (outside).
/// On a 128 x 1280 screen (128 pixels a unit, the middle at pixel 64) the edge
/// itself converts exactly, so "on the edge" is exactly +-1.4.
cb::Vec2 screenAtEdge(cb::World& w, float edgeX, bool inside) {
    const cb::Camera* cam = w.mainCamera();
    cb::Vec2 s = cam->worldToScreen({edgeX, 3, 0});
    const float outward = edgeX > 0 ? 1.0f : -1.0f;
    auto isInside = [&](cb::Vec2 p) { return std::fabs(cam->screenToWorld(p).x) < std::fabs(edgeX); };
    // Walk pixel fractions until the converted x sits just on the wanted side.
    while (isInside(s)) s.x = std::nextafter(s.x, outward * 1e9f);
    if (inside)
        while (!isInside(s)) s.x = std::nextafter(s.x, -outward * 1e9f);
    return s;
}
}  // namespace

TEST(StrawberryBlend, HoldingDropsOneStrawberryEveryDelayRoundedUpToWholeFrames) {
    struct Case {
        int fps;
        int framesPerDrop;  // 0.21 s rounded up to whole frames
    };
    for (const Case& c : {Case{60, 13}, Case{30, 7}}) {
        SCOPED_TRACE(c.fps);
        Scene s(c.fps);
        ASSERT_NO_FATAL_FAILURE(s.toDropping());
        EXPECT_FLOAT_EQ(s.st->delay, 0.21f);
        s.h.pressAt({0.5f, 3});  // the press frame is held too
        int held = 1;
        std::vector<int> dropFrames;
        size_t seen = s.dropped();
        while (held < 4 * c.framesPerDrop) {
            s.h.runFrames(1);
            ++held;
            if (s.dropped() != seen) {
                EXPECT_EQ(s.dropped(), seen + 1) << "one drop a frame at most";
                seen = s.dropped();
                dropFrames.push_back(held);
                // It starts at the finger's x, high above the jar.
                const cb::Vec3 p = s.st->StrawParent->child(static_cast<int>(seen) - 1)->transform().position();
                EXPECT_NEAR(p.x, 0.5f, 0.02f);
                EXPECT_GT(p.y, 5.0f);
            }
        }
        const int n = c.framesPerDrop;
        EXPECT_EQ(dropFrames, (std::vector<int>{n, 2 * n, 3 * n, 4 * n}));
    }
}

TEST(StrawberryBlend, OnlyDropsStrictlyInsideTheOpeningCount) {
    struct Case {
        const char* name;
        float edge;
        bool inside;
        bool counts;
    };
    const Case cases[] = {
        {"just inside the right edge", 1.4f, true, true},  {"on the right edge", 1.4f, false, false},
        {"just inside the left edge", -1.4f, true, true},  {"on the left edge", -1.4f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cb::test::HarnessOptions exact;
        exact.screenWidth = 128;
        exact.screenHeight = 1280;
        Scene s(60, exact);
        ASSERT_NO_FATAL_FAILURE(s.toDropping());
        const cb::Vec2 screen = screenAtEdge(s.h.world(), c.edge, c.inside);
        if (!c.inside) {
            EXPECT_EQ(s.h.world().mainCamera()->screenToWorld(screen).x, c.edge);
        }
        s.pressScreen(screen);
        ASSERT_TRUE(s.h.runUntil([&] { return s.dropped() == 1; }, 0.5));
        s.releaseScreen();
        EXPECT_EQ(s.st->counter, c.counts ? 1 : 0);
        EXPECT_FLOAT_EQ(s.st->FillBar->fillAmount, c.counts ? 0.1f : 0.0f);
    }

    // Far beside the jar: the strawberries fall, count for nothing and are taken away.
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toDropping());
    s.h.pressAt({-4, 3});
    ASSERT_TRUE(s.h.runUntil([&] { return s.dropped() == 3; }, 1));
    s.h.release();
    EXPECT_EQ(s.st->counter, 0);
    EXPECT_TRUE(s.h.runUntil([&] { return s.dropped() == 0; }, 4)) << "missed strawberries land on an EdgeCol";
}

TEST(StrawberryBlend, TenCountedDropsFillTheBarAndStopTheDropsInThatFrame) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toDropping());
    s.h.pressAt({4, 3});  // two that miss first
    ASSERT_TRUE(s.h.runUntil([&] { return s.dropped() == 2; }, 1));
    s.h.release();
    s.h.pressAt({0.2f, 3});
    std::vector<float> fills;
    ASSERT_TRUE(s.h.runUntil(
        [&] {
            if (fills.empty() || fills.back() != s.st->FillBar->fillAmount) fills.push_back(s.st->FillBar->fillAmount);
            return s.st->counter == 10;
        },
        4));
    EXPECT_EQ(s.st->FillBar->fillAmount, 1.0f);
    EXPECT_FALSE(s.st->Generator);
    EXPECT_FALSE(showing(s.h, "UI/Bar"));
    std::vector<float> tenths;
    for (int k = 0; k <= 10; ++k) tenths.push_back(static_cast<float>(k) / 10);
    EXPECT_EQ(fills, tenths) << "a tenth at every counted drop";
    const size_t atTenth = s.dropped();
    EXPECT_FALSE(showing(s.h, kHandIndi));

    s.h.runFor(2);  // still holding
    s.h.release();
    s.h.runFor(0.5);
    EXPECT_EQ(s.st->counter, 10);
    EXPECT_LE(s.dropped(), atTenth) << "nothing drops after the tenth";
    EXPECT_FALSE(showing(s.h, kHandIndi)) << "the hint keeps the state it had at the tenth drop";
}

TEST(StrawberryBlend, ShortPressesAddUpAndTheHintFollowsTheFinger) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toDropping());
    std::vector<size_t> afterEach;
    for (int press = 0; press < 3; ++press) {
        s.h.pressAt({0, 3});
        EXPECT_FALSE(showing(s.h, kHandIndi));
        s.h.runFrames(5);  // six held frames a press, 13 needed for a drop
        s.h.release();
        EXPECT_TRUE(showing(s.h, kHandIndi));
        s.h.runFor(0.5);
        afterEach.push_back(s.dropped());
    }
    EXPECT_EQ(afterEach, (std::vector<size_t>{0, 0, 1}));
}

TEST(StrawberryBlend, TheSwitchTakesOnePressOnlyOnceTheLidIsOn) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toDropping());
    ASSERT_NO_FATAL_FAILURE(s.fillJar());
    const double tenth = s.h.world().time();
    cb::GameObject* cap = s.st->Cap;
    bool switchOnBeforeLid = false;
    double cartonAt = -1;
    // Pressed all through the pouring: nothing happens until the lid is on.
    while (!cap->activeSelf() && s.h.world().time() - tenth < 8) {
        if (cartonAt < 0 && s.st->CreamBox->activeSelf()) cartonAt = s.h.world().time();
        switchOnBeforeLid = switchOnBeforeLid || s.st->BlenderBtn->enabled();
        s.h.tap(kSwitch);
    }
    ASSERT_TRUE(cap->activeSelf());
    EXPECT_NEAR(cartonAt - tenth, 0.5, 2.5 / 60);
    EXPECT_NEAR(s.h.world().time() - tenth, 5.6, 2.5 / 60);
    EXPECT_FALSE(switchOnBeforeLid);
    EXPECT_EQ(plays(s.h, "blender"), 0);
    EXPECT_TRUE(s.st->BlenderBtn->enabled());
    EXPECT_TRUE(showing(s.h, "BlendStation/HandIndi2"));

    s.h.runFor(0.4);
    s.h.tap(kSwitch);
    EXPECT_FALSE(s.st->BlenderBtn->enabled());
    EXPECT_FALSE(showing(s.h, "BlendStation/HandIndi2"));
    EXPECT_FALSE(s.st->StrawParent->activeSelf());
    EXPECT_EQ(s.st->OffBtn->sprite, s.st->OnSp);
    EXPECT_TRUE(s.st->_MilkJar->enabled());
    s.h.tap(kSwitch);
    s.h.runFor(1);
    s.h.tap(kSwitch);
    EXPECT_EQ(plays(s.h, "blender"), 1);

    ASSERT_TRUE(s.h.runUntil([&] { return !s.st->_MilkJar->enabled(); }, 5));
    s.h.runFor(0.3);
    EXPECT_EQ(s.st->MilkJarSp->sprite, s.st->FinalSp);
    EXPECT_EQ(s.st->OffBtn->sprite, s.st->OffSp);
    ASSERT_TRUE(waitForLeave(s.h, 2));
    EXPECT_EQ(crossScene(s.h.world()).LoadScene, "BatterMake");
    EXPECT_EQ(s.h.services().store.GetInt("firsttime"), 1);
}

namespace {
// Three strawberries with the edge remover fall onto a floor, onto an object
// named "EdgeCol" and through a trigger named "EdgeCol" onto a floor.
constexpr const char* kEdgeFixture = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Floor", "position": [-4, -3, 0], "components": [{"type": "BoxCollider2D", "size": [3, 1]}]},
  {"name": "EdgeCol", "position": [0, -3, 0], "components": [{"type": "BoxCollider2D", "size": [3, 1]}]},
  {"name": "Ground", "position": [4, -3, 0], "components": [{"type": "BoxCollider2D", "size": [3, 1]}]},
  {"name": "Sensor", "position": [4, 0, 0], "children": [
    {"name": "EdgeCol", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [3, 1]}]}]},
  {"name": "OnFloor", "position": [-4, 2, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "EdgeCol"}]},
  {"name": "OnEdge", "position": [0, 2, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "EdgeCol"}]},
  {"name": "ThroughSensor", "position": [4, 2, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}, {"type": "EdgeCol"}]}
]})";
}  // namespace

TEST(StrawberryBlend, EdgeColRemovesOnlyWhatLandsOnAnEdgeColHalfASecondLater) {
    Harness h = Harness::fromJson(kEdgeFixture);
    cb::GameObject* onEdge = h.find("OnEdge");
    // A hair above the edge and falling fast: it touches within the next frame.
    ASSERT_TRUE(h.runUntil([&] { return onEdge->transform().position().y < -2.1f; }, 2));
    EXPECT_TRUE(h.exists("OnEdge"));
    h.runFor(0.4);
    EXPECT_TRUE(h.exists("OnEdge"));
    h.runFor(0.15);
    EXPECT_FALSE(h.exists("OnEdge"));

    h.runFor(2);
    EXPECT_TRUE(h.exists("OnFloor"));
    EXPECT_TRUE(h.exists("ThroughSensor"));
    EXPECT_LT(h.find("ThroughSensor")->transform().position().y, -2.1f) << "it fell through the trigger onto the ground";
}

TEST(StrawberryBlend, StrawberryThatCountsAtTheRimLandsInTheJarAndAMissIsSad) {
    for (float x : {-1.38f, 1.38f}) {
        SCOPED_TRACE(x);
        Scene s;
        ASSERT_NO_FATAL_FAILURE(s.toDropping());
        s.h.pressAt({x, 3});
        ASSERT_TRUE(s.h.runUntil([&] { return s.st->counter == 3; }, 2));
        s.h.release();
        s.h.runFor(2.5);  // fallen and settled; a removed one would be gone by now
        EXPECT_EQ(s.dropped(), 3u) << "each counted strawberry stays";
        const cb::Transform& jar = s.h.find("BlenderStage/Blender/Jar")->transform();
        for (const auto& berry : s.st->StrawParent->children()) {
            const cb::Vec3 p = berry->transform().position();
            EXPECT_LT(std::fabs(p.x - jar.position().x), 1.41f) << "inside the walls";
        }
        EXPECT_EQ(s.h.find("EmojiBurst")->childCount(), 2u) << "no sad face for a berry in the jar";

        // One dropped beside the jar goes, with a sad face.
        s.h.pressAt({x * 1.6f, 3});
        s.h.runFor(0.25);
        s.h.release();
        ASSERT_EQ(s.dropped(), 4u);
        ASSERT_TRUE(s.h.runUntil([&] { return s.h.find("EmojiBurst")->childCount() > 2; }, 2.5));
        s.h.runFor(1);
        EXPECT_EQ(s.dropped(), 3u);
    }
}

TEST(StrawberryBlend, WhatCountsLandsInTheJarAndWhatDoesNotLandsBesideIt) {
    // Held at one x for six drops (their sizes vary), then left to land and settle.
    for (float x : {0.0f, 1.0f, 1.3f, 1.36f, 1.38f, 1.399f, -1.38f, 1.4f, 1.45f, 1.6f, -1.4f, -1.5f}) {
        SCOPED_TRACE(x);
        Scene s;
        ASSERT_NO_FATAL_FAILURE(s.toDropping());
        s.h.pressAt({x, 3});
        ASSERT_TRUE(s.h.runUntil([&] { return s.dropped() == 6; }, 2));
        s.h.release();
        const bool inside = std::fabs(x) < BlenderController::kOpeningHalfWidth;
        EXPECT_EQ(s.st->counter, inside ? 6 : 0);
        s.h.runFor(3);
        if (inside) {
            EXPECT_EQ(s.dropped(), 6u) << "a counted strawberry went";
            EXPECT_EQ(s.h.find("EmojiBurst")->childCount(), 2u) << "a sad face for a strawberry in the jar";
        } else {
            // Six dropped on one spot land on each other; one may be knocked in.
            EXPECT_LE(s.dropped(), 1u) << "missed strawberries stayed";
        }
    }
}

TEST(StrawberryBlend, AnArrowWithTheHandBobsDownIntoTheJar) {
    Scene s;
    ASSERT_NO_FATAL_FAILURE(s.toDropping());
    const std::string arrow = std::string(kHandIndi) + "/DropArrow";
    ASSERT_TRUE(showing(s.h, arrow));
    ASSERT_NE(s.h.get<DownArrowEffect>(arrow), nullptr);
    const cb::Transform& t = s.h.find(arrow)->transform();
    const float left = s.h.find("BlenderStage/Blender/Jar/JarWallLeft")->transform().position().x;
    const float right = s.h.find("BlenderStage/Blender/Jar/JarWallRight")->transform().position().x;
    const float floor = s.h.find("BlenderStage/Blender/Jar/JarFloor")->transform().position().y;
    const float start = t.position().y;
    float low = start, high = start;
    for (int i = 0; i < 60; ++i) {
        s.h.runFrames(1);
        EXPECT_GT(t.position().x, left);
        EXPECT_LT(t.position().x, right);
        low = std::min(low, t.position().y);
        high = std::max(high, t.position().y);
    }
    EXPECT_NEAR(high - low, 0.2f, 0.01f) << "down and back over a second";
    // Inside the jar's mouth: below the top of its walls, above its floor.
    const auto* wall = s.h.get<cb::BoxCollider2D>("BlenderStage/Blender/Jar/JarWallLeft");
    float rim = -1e9f;
    for (cb::Vec2 v : wall->localOutline()) rim = std::max(rim, wall->transform().transformPoint({v.x, v.y, 0}).y);
    EXPECT_GT(low, floor);
    EXPECT_LT(high, rim);

    s.h.pressAt({0, 3});
    EXPECT_FALSE(showing(s.h, arrow)) << "it goes with the hand while strawberries drop";
    s.h.release();
    EXPECT_TRUE(showing(s.h, arrow));
}

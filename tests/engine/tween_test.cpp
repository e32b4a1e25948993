// Tweens: targets, loops, timing, speed-based durations, control per target,
// destroyed targets, and callbacks that change the tween set while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

using namespace cb;

namespace {

// Stands in for sprite renderers, images and rect transforms.
struct Paint : Component, ColorTweenTarget, FillTweenTarget, AnchoredTweenTarget {
    Color c = Color::white();
    float f = 0;
    Vec2 p{};
    Color tweenColor() const override { return c; }
    void setTweenColor(Color v) override { c = v; }
    float tweenFill() const override { return f; }
    void setTweenFill(float v) override { f = v; }
    Vec2 tweenAnchored() const override { return p; }
    void setTweenAnchored(Vec2 v) override { p = v; }
};

struct TweenTest : ::testing::Test {
    World w;
    TweenManager& tw = w.tweens();
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    Transform* ta = nullptr;

    void SetUp() override {
        Scene& s = w.newEmptyScene("T");
        a = s.root().createChild("A");
        b = s.root().createChild("B");
        ta = &a->transform();
    }
    void step(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) tw.update(dt);
    }
    Paint* paint(GameObject* g) { return g->AddComponent<Paint>(); }
};

bool warned(const log::Capture& cap, std::string_view part) {
    for (const auto& line : cap.texts(LogLevel::Warning))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

void expectVec(Vec3 got, Vec3 want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

// Each transform tween: linear halfway point, exact end, other values untouched.
TEST_F(TweenTest, TransformTargetsReachTheirEndAndLeaveTheRestAlone) {
    struct Case {
        const char* name;
        std::function<Tween(TweenManager&, Transform&)> make;
        std::function<Vec3(Transform&)> read;
        Vec3 mid, end;
    };
    const Case cases[] = {
        {"localMove", [](TweenManager& t, Transform& x) { return t.localMove(x, {4, -2, 1}, 1); },
         [](Transform& x) { return x.localPosition(); }, {2.5f, 0, 1.5f}, {4, -2, 1}},
        {"localMoveX", [](TweenManager& t, Transform& x) { return t.localMoveX(x, 3, 1); },
         [](Transform& x) { return x.localPosition(); }, {2, 2, 2}, {3, 2, 2}},
        {"localMoveY", [](TweenManager& t, Transform& x) { return t.localMoveY(x, -1.52f, 1); },
         [](Transform& x) { return x.localPosition(); }, {1, 0.24f, 2}, {1, -1.52f, 2}},
        {"localMoveZ", [](TweenManager& t, Transform& x) { return t.localMoveZ(x, 0, 1); },
         [](Transform& x) { return x.localPosition(); }, {1, 2, 1}, {1, 2, 0}},
        // World moves go through the parent at (10, 0, 0) scaled by 2.
        {"move", [](TweenManager& t, Transform& x) { return t.move(x, {14, 2, 0}, 1); },
         [](Transform& x) { return x.position(); }, {13, 3, 2}, {14, 2, 0}},
        {"moveX", [](TweenManager& t, Transform& x) { return t.moveX(x, 20, 1); },
         [](Transform& x) { return x.position(); }, {16, 4, 4}, {20, 4, 4}},
        {"moveY", [](TweenManager& t, Transform& x) { return t.moveY(x, 0, 1); },
         [](Transform& x) { return x.position(); }, {12, 2, 4}, {12, 0, 4}},
        {"rotateLocal 270 the long way", [](TweenManager& t, Transform& x) { return t.rotateLocal(x, {0, 0, 270}, 1); },
         [](Transform& x) { return x.localEulerAngles(); }, {0, 0, 135}, {0, 0, 270}},
        {"rotate world", [](TweenManager& t, Transform& x) { return t.rotate(x, {0, 0, -90}, 1); },
         [](Transform& x) { return x.eulerAngles(); }, {0, 0, -45}, {0, 0, -90}},
        {"scale uniform", [](TweenManager& t, Transform& x) { return t.scale(x, 0.4f, 1); },
         [](Transform& x) { return x.localScale(); }, {0.7f, 0.7f, 0.7f}, {0.4f, 0.4f, 0.4f}},
        {"scale vector", [](TweenManager& t, Transform& x) { return t.scale(x, Vec3{0.8f, 0.8f, 0.6f}, 1); },
         [](Transform& x) { return x.localScale(); }, {0.9f, 0.9f, 0.8f}, {0.8f, 0.8f, 0.6f}},
        {"scaleY", [](TweenManager& t, Transform& x) { return t.scaleY(x, 0.9f, 1); },
         [](Transform& x) { return x.localScale(); }, {1, 0.95f, 1}, {1, 0.9f, 1}},
        {"scaleX", [](TweenManager& t, Transform& x) { return t.scaleX(x, 0, 1); },
         [](Transform& x) { return x.localScale(); }, {0.5f, 1, 1}, {0, 1, 1}},
    };
    GameObject* parent = a;
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = parent->createChild(c.name);
        Transform& t = g->transform();
        t.setLocalPosition({1, 2, 2});
        c.make(tw, t).ease(Ease::Linear);
        step(0.5f);
        expectVec(c.read(t), c.mid);
        step(0.5f);
        expectVec(c.read(t), c.end);
        EXPECT_FALSE(tw.isTweening(t));
    }
    // Local ends are exact, whatever the frame rate.
    ta->setLocalPosition({0.3f, 0.7f, 0});
    tw.localMove(*ta, {0.123f, -4.14f, 0.01f}, 0.5f);
    tw.scale(*ta, Vec3{1.55f, 1.12f, 0}, 0.7f);
    step(1.0f / 60, 60);
    EXPECT_EQ(ta->localPosition(), (Vec3{0.123f, -4.14f, 0.01f}));
    EXPECT_EQ(ta->localScale(), (Vec3{1.55f, 1.12f, 0}));
}

TEST_F(TweenTest, ColourFillAndAnchoredTargets) {
    Paint* p = paint(a);
    p->c = {0.2f, 0.4f, 0.6f, 0};
    p->p = {5, -100};
    tw.fade(*p, 1, 1).ease(Ease::Linear);
    tw.fill(*p, 1, 2).ease(Ease::Linear);
    tw.anchoredY(*p, 190, 1).ease(Ease::Linear);
    step(0.5f);
    EXPECT_FLOAT_EQ(p->c.a, 0.5f);
    EXPECT_FLOAT_EQ(p->f, 0.25f);
    EXPECT_FLOAT_EQ(p->p.y, 45);
    // A fade drives alpha only: a tint set meanwhile by someone else stays.
    p->c.r = 0.9f;
    p->p.x = 7;
    step(0.5f);
    EXPECT_EQ(p->c, (Color{0.9f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(p->p, (Vec2{7, 190}));
    step(1);
    EXPECT_EQ(p->f, 1.0f);

    tw.color(*p, Color{1, 0, 0, 0.5f}, 1).ease(Ease::Linear);
    tw.anchored(*p, Vec2{0, 0}, 1).ease(Ease::Linear);
    step(0.5f);
    EXPECT_NEAR(p->c.g, 0.2f, 1e-6f);
    EXPECT_NEAR(p->c.a, 0.75f, 1e-6f);
    step(0.5f);
    EXPECT_EQ(p->c, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(p->p, (Vec2{0, 0}));

    // A float behind a getter and a setter.
    float v = 2;
    tw.to(*a, [&] { return v; }, [&](float x) { v = x; }, 6, 1).ease(Ease::Linear);
    step(0.25f);
    EXPECT_FLOAT_EQ(v, 3);
    step(1);
    EXPECT_EQ(v, 6.0f);
}

TEST_F(TweenTest, DefaultEasingIsOutQuadAndOneSettingForNewTweens) {
    EXPECT_EQ(tw.defaultEase(), Ease::OutQuad);
    tw.localMoveX(*ta, 4, 1);
    step(0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 3);  // 4 * OutQuad(0.5)

    tw.setDefaultEase(Ease::Linear);
    b->transform().setLocalPosition({0, 0, 0});
    tw.localMoveX(b->transform(), 4, 1);
    step(0.25f);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 1);
    // The tween made before the change keeps its curve.
    EXPECT_FLOAT_EQ(ta->localPosition().x, 4 * easeAt(Ease::OutQuad, 0.75f));
    tw.localMoveY(*ta, 4, 1).ease(Ease::InQuad);
    step(0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 1);
}

TEST_F(TweenTest, LoopTypes) {
    struct Sample {
        float at;      // seconds since start
        float angle;   // z
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
        bool completes;
    };
    // 0 -> 90 in 1 s, linear, sampled at increasing times.
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, {{0.5f, 45}, {1.25f, 22.5f}, {2.5f, 45}, {3, 90}, {4, 90}}, true},
        {"yoyo", 3, LoopType::Yoyo, {{0.5f, 45}, {1.25f, 67.5f}, {2, 0}, {2.5f, 45}, {3, 90}}, true},
        {"yoyo there and back", 2, LoopType::Yoyo, {{1, 90}, {1.5f, 45}, {2, 0}, {3, 0}}, true},
        {"incremental", 3, LoopType::Incremental, {{0.5f, 45}, {1.25f, 112.5f}, {2.5f, 225}, {3, 270}, {5, 270}}, true},
        {"incremental without end", -1, LoopType::Incremental, {{3, 270}, {10.5f, 945}}, false},
        {"restart without end", -1, LoopType::Restart, {{1, 0}, {7.75f, 67.5f}}, false},
        {"yoyo without end", -1, LoopType::Yoyo, {{1, 90}, {7.75f, 22.5f}, {8, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = a->createChild(c.name);
        int done = 0;
        tw.rotateLocal(g->transform(), {0, 0, 90}, 1).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] {
            ++done;
        });
        float now = 0;
        for (const Sample& s : c.samples) {
            step(s.at - now);  // one long frame crossing boundaries carries the rest over
            now = s.at;
            EXPECT_NEAR(g->transform().localEulerAngles().z, s.angle, 1e-3f) << "at " << s.at;
        }
        EXPECT_EQ(done, c.completes ? 1 : 0);
        EXPECT_EQ(tw.isTweening(g->transform()), !c.completes);
    }
}

TEST_F(TweenTest, LoopTimingDoesNotDriftAtFrameRate) {
    // 0.3 s shakes at 60 fps: boundaries fall between frames; the time past a
    // boundary must carry into the next cycle.
    tw.localMoveX(*ta, 1, 0.3f).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
    tw.rotateLocal(b->transform(), {0, 0, 180}, 0.5f).ease(Ease::Linear).loops(-1, LoopType::Incremental);
    step(1.0f / 60, 600);  // 10 s: 33 and a third shakes, 20 half turns
    EXPECT_NEAR(ta->localPosition().x, 1 - 1.0f / 3, 2e-3f);
    EXPECT_NEAR(b->transform().localEulerAngles().z, 3600, 0.05f);
}

TEST_F(TweenTest, SpeedBasedDurations) {
    struct Case {
        const char* name;
        std::function<Tween(TweenManager&, GameObject&, Paint&)> make;
        float seconds;
    };
    const Case cases[] = {
        {"fade at 0.4 from 0", [](TweenManager& t, GameObject&, Paint& p) { p.c.a = 0; return t.fade(p, 1, 0.4f); }, 2.5f},
        {"fade at 0.4 from 0.9", [](TweenManager& t, GameObject&, Paint& p) { p.c.a = 0.9f; return t.fade(p, 1, 0.4f); }, 2.5f},
        {"colour at 2", [](TweenManager& t, GameObject&, Paint& p) { return t.color(p, Color{0, 0, 0, 1}, 2); }, 0.5f},
        {"move 4 units at 2", [](TweenManager& t, GameObject& g, Paint&) {
             g.transform().setLocalPosition({1, 1, 0});
             return t.localMove(g.transform(), {1, 5, 0}, 2);
         }, 2},
        {"fill from 0.4 at 0.3", [](TweenManager& t, GameObject&, Paint& p) { p.f = 0.4f; return t.fill(p, 1, 0.3f); }, 2},
        {"scale vector at 0.25", [](TweenManager& t, GameObject& g, Paint&) {
             g.transform().setLocalScale({1, 1, 0});
             return t.scale(g.transform(), Vec3{1.3f, 1.4f, 0}, 0.25f);  // distance 0.5
         }, 2},
        {"rotate 90 degrees at 180", [](TweenManager& t, GameObject& g, Paint&) {
             return t.rotateLocal(g.transform(), {0, 0, 90}, 180);
         }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = a->createChild(c.name);
        Paint* p = paint(g);
        int done = 0;
        c.make(tw, *g, *p).speedBased().onComplete([&] { ++done; });
        step(c.seconds * 0.99f);
        EXPECT_EQ(done, 0);
        step(c.seconds * 0.02f);
        EXPECT_EQ(done, 1);
    }

    // The distance is measured when the tween starts, after its delay.
    ta->setLocalPosition({0, 0, 0});
    int done = 0;
    tw.localMoveX(*ta, 4, 2).speedBased().delay(1).onComplete([&] { ++done; });
    step(0.5f);
    ta->setLocalPosition({3, 0, 0});  // 1 unit left: half a second at 2/s
    step(0.5f + 0.49f);
    EXPECT_EQ(done, 0);
    step(0.02f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ta->localPosition().x, 4.0f);

    // Each press of a held tool restarts the fade with the full 2.5 s.
    Paint* p = paint(b);
    p->c.a = 0;
    tw.fade(*p, 1, 0.4f).speedBased().ease(Ease::Linear);
    step(1);
    tw.pause(*p);
    EXPECT_NEAR(p->c.a, 0.4f, 1e-5f);
    tw.fade(*p, 1, 0.4f).speedBased().ease(Ease::Linear);
    step(1.25f);
    EXPECT_NEAR(p->c.a, 0.7f, 1e-5f);

    // A speed of 0 cannot get anywhere: it says so and ends at once.
    log::Capture cap;
    tw.localMoveY(*ta, 9, 0).speedBased();
    step(0.01f);
    EXPECT_EQ(ta->localPosition().y, 9.0f);
    EXPECT_TRUE(warned(cap, "speed above 0"));
}

TEST_F(TweenTest, DelayAndStartValueReadWhenPlayingStarts) {
    ta->setLocalPosition({0, 0, 0});
    tw.localMoveX(*ta, 10, 1).ease(Ease::Linear).delay(0.5f);
    step(0.25f);
    ta->setLocalPosition({4, 1, 0});  // moved by someone else during the delay
    step(0.125f);
    EXPECT_EQ(ta->localPosition(), (Vec3{4, 1, 0})) << "a waiting tween leaves its target alone";
    step(0.625f);  // crosses the delay's end: 0.5 s of it belongs to the tween
    EXPECT_FLOAT_EQ(ta->localPosition().x, 7);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 1);

    // A pop-in: scale set to 0 now, grown after a delay.
    Transform& tb = b->transform();
    tb.setLocalScale(0);
    tw.scale(tb, 1.2f, 0.3f).delay(0.15f).ease(Ease::Linear);
    step(0.15f);
    EXPECT_EQ(tb.localScale(), (Vec3{0, 0, 0}));
    step(0.15f);
    EXPECT_NEAR(tb.localScale().x, 0.6f, 1e-5f);

    // from() replaces the value read at the start.
    tw.localMoveY(*ta, 2, 1).from(-2.0f).ease(Ease::Linear);
    step(0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 0);
    tw.scale(tb, 1, 1).from(0.0f).ease(Ease::Linear);
    step(0.25f);
    EXPECT_FLOAT_EQ(tb.localScale().z, 0.25f);

    log::Capture cap;
    tw.localMoveY(*ta, 2, 1).from(Color{});
    EXPECT_TRUE(warned(cap, "does not fit"));
}

TEST_F(TweenTest, KillWhereItStandsOrCompleted) {
    Paint* p = paint(a);
    int doneMove = 0, doneFade = 0;
    ta->setLocalPosition({0, 0, 0});
    p->c.a = 0;
    tw.localMoveX(*ta, 10, 1).ease(Ease::Linear).onComplete([&] { ++doneMove; });
    tw.fade(*p, 1, 1).ease(Ease::Linear).onComplete([&] { ++doneFade; });
    step(0.5f);

    // The component alone: the transform's tween goes on.
    EXPECT_EQ(tw.kill(*p), 1);
    EXPECT_FALSE(tw.isTweening(*p));
    EXPECT_TRUE(tw.isTweening(*a));
    step(0.25f);
    EXPECT_FLOAT_EQ(p->c.a, 0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 7.5f);

    // Where it stands: nothing more moves, no callback.
    EXPECT_EQ(tw.kill(*a), 1);
    step(1);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 7.5f);
    EXPECT_EQ(doneMove + doneFade, 0);
    EXPECT_FALSE(tw.isTweening(*a));
    EXPECT_EQ(tw.size(), 0);

    // Completed: end values, each callback once, even for a tween still in its delay.
    tw.localMoveX(*ta, -3, 1).onComplete([&] { ++doneMove; });
    tw.fade(*p, 0.25f, 1).delay(5).onComplete([&] { ++doneFade; });
    tw.scale(*ta, 0.75f, 0.2f).loops(2, LoopType::Yoyo);     // there and back: ends where it began
    tw.rotateLocal(*ta, {0, 0, 180}, 0.5f).loops(-1, LoopType::Incremental);  // without end: the current cycle's end
    step(0.1f);
    EXPECT_EQ(tw.kill(*a, true), 4);
    EXPECT_EQ(ta->localPosition().x, -3.0f);
    EXPECT_EQ(p->c.a, 0.25f);
    EXPECT_EQ(ta->localScale(), Vec3::one());
    EXPECT_EQ(ta->localEulerAngles().z, 180.0f);
    EXPECT_EQ(doneMove, 1);
    EXPECT_EQ(doneFade, 1);
    EXPECT_EQ(tw.kill(*a, true), 0);
    step(1);
    EXPECT_EQ(doneMove, 1);

    // The same through a handle; the handle is dead afterwards.
    Tween h = tw.localMoveY(*ta, 5, 1).onComplete([&] { ++doneMove; });
    EXPECT_TRUE(h.active());
    h.kill(true);
    EXPECT_EQ(ta->localPosition().y, 5.0f);
    EXPECT_EQ(doneMove, 2);
    EXPECT_FALSE(h.active());
    h.kill(true);
    EXPECT_EQ(doneMove, 2);
}

TEST_F(TweenTest, PauseAndPlay) {
    Paint* p = paint(a);
    p->f = 0;
    ta->setLocalPosition({0, 0, 0});
    tw.localMoveX(*ta, 4, 1).ease(Ease::Linear);
    tw.fill(*p, 1, 1).ease(Ease::Linear);
    Tween delayed = tw.localMoveY(*ta, 1, 1).ease(Ease::Linear).delay(0.5f);
    step(0.25f);
    EXPECT_EQ(tw.pause(*a), 3);
    step(5);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 1);
    EXPECT_FLOAT_EQ(p->f, 0.25f);
    EXPECT_TRUE(tw.isTweening(*a)) << "a paused tween is still there";
    EXPECT_TRUE(delayed.active());
    EXPECT_FALSE(delayed.playing());

    // Per component: the fill plays on, the transform stays paused.
    EXPECT_EQ(tw.play(*p), 1);
    step(0.25f);
    EXPECT_FLOAT_EQ(p->f, 0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 1);

    EXPECT_EQ(tw.play(*ta), 2);
    step(0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 3);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 0.25f) << "the delay was paused too";

    delayed.pause();
    step(0.25f);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 0.25f);
    delayed.play();
    step(0.25f);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 0.5f);
}

TEST_F(TweenTest, DestroyedTargetsAreDroppedQuietly) {
    int done = 0;
    auto count = [&] { ++done; };
    GameObject* child = a->createChild("Child");
    Paint* p = paint(a);
    float v = 0;
    tw.localMoveX(*ta, 5, 1).onComplete(count);
    tw.jumpLocal(child->transform(), {1, 1, 0}, 1, 2, 1).onComplete(count);
    tw.fade(*p, 0, 1).onComplete(count);
    tw.to(*p, [&] { return v; }, [&](float x) { v = x; }, 1, 1).onComplete(count);
    Tween kept = tw.localMoveX(b->transform(), 5, 1).onComplete(count);
    Tween onA = tw.scale(*ta, 2, 1).delay(0.5f).onComplete(count);
    step(0.25f);

    // The component first: its two tweens go, the transform's stay.
    Component::Destroy(p);
    w.flushDestroys();
    step(0.25f);
    EXPECT_EQ(tw.size(), 4);
    EXPECT_TRUE(tw.isTweening(*ta));

    // Then the object with its child.
    Component::Destroy(a);
    w.flushDestroys();
    EXPECT_FALSE(onA.active());
    step(0.25f);
    EXPECT_EQ(tw.size(), 1);
    EXPECT_TRUE(kept.active());
    onA.kill(true);  // a stale handle on a freed target does nothing
    step(1);
    EXPECT_EQ(done, 1) << "only the surviving tween completes";

    // Inactive objects keep their tweens unless told otherwise.
    Tween plain = tw.localMoveY(b->transform(), 1, 1);
    Tween linked = tw.localMoveZ(b->transform(), 1, 1).killWhenInactive();
    b->SetActive(false);
    step(0.1f);
    EXPECT_TRUE(plain.active());
    EXPECT_FALSE(linked.active());
}

// Liveness is read only after a death, so a death inside an update must
// reach the tweens that update already passed and those still ahead of it
// (under ASan a missed one writes into a freed transform).
TEST_F(TweenTest, ObjectsDestroyedFromACallbackLoseTheirTweens) {
    GameObject* early = w.activeScene()->root().createChild("Early");
    Tween before = tw.localMoveX(early->transform(), 5, 1);
    tw.localMoveX(*ta, 1, 0.1f).onComplete([&] {
        Component::Destroy(early);
        Component::Destroy(b);
        w.flushDestroys();
    });
    Tween after = tw.localMoveX(b->transform(), 5, 1);
    step(0.2f);  // the callback runs in here
    EXPECT_FALSE(before.active());
    EXPECT_FALSE(after.active());
    step(0.2f);
    EXPECT_EQ(tw.size(), 0);
}

// However many objects die between two updates (one, a few, more than are
// remembered one by one) or inside one, exactly their tweens go and the
// others keep moving (under ASan a missed one writes into a freed transform).
TEST_F(TweenTest, EveryDeadTargetIsFoundHoweverManyDie) {
    struct Case {
        int objects, dying;
        bool fromCallback;
    };
    const Case cases[] = {{6, 1, false}, {12, 3, false}, {60, 20, false}, {300, 150, false}, {60, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dying << " of " << c.objects << (c.fromCallback ? " in a callback" : ""));
        tw.clear();
        Scene& scene = *w.activeScene();
        std::vector<GameObject*> objs;
        for (int i = 0; i < c.objects; ++i) {
            objs.push_back(scene.root().createChild("O"));
            tw.localMoveX(objs.back()->transform(), 10, 1).loops(-1, LoopType::Yoyo);
        }
        auto killSome = [&, c] {
            // Spread over the order list and the heap: every other object from the start.
            for (int i = 0; i < c.dying; ++i) Component::Destroy(objs[static_cast<size_t>(2 * i)]);
            w.flushDestroys();
        };
        if (c.fromCallback) tw.localMoveY(*ta, 1, 0).onComplete(killSome);
        step(0.1f);
        if (!c.fromCallback) killSome();
        step(0.1f);
        step(0.1f);
        EXPECT_EQ(tw.size(), c.objects - c.dying);
        for (int i = 0; i < c.objects; ++i) {
            if (i < 2 * c.dying && i % 2 == 0) continue;
            EXPECT_GT(objs[static_cast<size_t>(i)]->transform().localPosition().x, 0) << "object " << i;
        }
        for (int i = 0; i < c.objects; ++i)
            if (!(i < 2 * c.dying && i % 2 == 0)) Component::Destroy(objs[static_cast<size_t>(i)]);
        w.flushDestroys();
    }
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileUpdating) {
    ta->setLocalPosition({0, 0, 0});
    Transform& tb = b->transform();
    std::vector<std::string> log;

    // A finishes first and kills B (created later, not yet updated this frame)
    // and C by handle; B must neither move nor call back.
    Tween c;
    tw.localMoveX(*ta, 1, 0.5f).onComplete([&] {
        log.push_back("A");
        EXPECT_EQ(tw.kill(*b), 1);
        c.kill();
    });
    tw.localMoveX(tb, 1, 1).ease(Ease::Linear).onComplete([&] { log.push_back("B"); });
    c = tw.localMoveY(*ta, 1, 1).onComplete([&] { log.push_back("C"); });
    step(0.25f);
    const float bx = tb.localPosition().x;
    step(0.25f);
    EXPECT_EQ(tb.localPosition().x, bx);
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(tw.size(), 0);

    // A callback that kills itself, completes its siblings (whose callbacks
    // chain further) and starts the next move on the same target.
    log.clear();
    Tween self;
    self = tw.localMoveX(*ta, 2, 0.1f).onComplete([&] {
        log.push_back("self");
        self.kill(true);
        tw.kill(tb, true);
        tw.localMoveX(*ta, 3, 0.5f).ease(Ease::Linear).onComplete([&] { log.push_back("next"); });
    });
    tw.localMoveX(tb, 7, 1).onComplete([&] {
        log.push_back("sibling");
        tw.localMoveY(tb, 4, 0).onComplete([&] { log.push_back("chained"); });
        tw.kill(tb, true);  // completes the zero-length tween just made
    });
    step(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "sibling", "chained"}));
    EXPECT_EQ(tb.localPosition(), (Vec3{7, 4, 0}));
    EXPECT_EQ(ta->localPosition().x, 2.0f) << "a tween made in a callback first moves at the next update";
    step(0.25f);
    EXPECT_FLOAT_EQ(ta->localPosition().x, 2.5f);
    step(0.25f);
    EXPECT_EQ(log.back(), "next");

    // Pool growth and slot reuse from inside a callback: a burst of tweens is
    // created while the update walks the pool, and a killed tween's slot is
    // taken again in the same frame; stale handles must not reach the new tenants.
    log.clear();
    std::vector<GameObject*> many;
    for (int i = 0; i < 3000; ++i) many.push_back(b->createChild("m"));
    Tween victim = tw.localMoveX(*ta, 9, 1);
    tw.localMoveX(tb, 1, 0.05f);  // ends first this frame; its slot is free again before the burst
    tw.localMoveY(*ta, 1, 0.1f).onComplete([&] {
        victim.kill();
        for (GameObject* g : many) tw.localMoveX(g->transform(), 1, 1).ease(Ease::Linear);
        // The reused slot's stale entry must not make a scan see its new tenant twice.
        EXPECT_EQ(tw.pause(many[0]->transform()), 1);
        EXPECT_EQ(tw.play(many[0]->transform()), 1);
    });
    Tween killer;
    killer = tw.localMoveZ(*ta, 1, 0.1f).onComplete([&] { log.push_back("killer"); });
    step(0.1f);
    EXPECT_FALSE(victim.active());
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(tw.size(), 3000);
    victim.kill(true);
    killer.kill(true);
    step(0.5f);
    for (GameObject* g : many) ASSERT_FLOAT_EQ(g->transform().localPosition().x, 0.5f);

    // A float setter that kills its own tween and clears everything.
    float v = 0;
    Tween f;
    f = tw.to([&] { return v; }, [&](float x) {
        v = x;
        f.kill();
        tw.clear();
    }, 1, 1);
    step(0.5f);
    EXPECT_EQ(tw.size(), 0);
    step(0.5f);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
}

TEST_F(TweenTest, JumpIsTheLineMoveWithOneParabolaPerHop) {
    ta->setLocalPosition({0, 0, 0});
    tw.jumpLocal(*ta, {4, 0, 0}, 1.5f, 1, 1).ease(Ease::Linear);
    step(0.25f);
    expectVec(ta->localPosition(), {1, 1.125f, 0});
    step(0.25f);
    EXPECT_EQ(ta->localPosition(), (Vec3{2, 1.5f, 0})) << "the peak is the arc height above the line";
    step(0.5f);
    EXPECT_EQ(ta->localPosition(), (Vec3{4, 0, 0}));

    // Two hops: back on the line halfway, peaks at a quarter.
    Transform& tb = b->transform();
    tb.setLocalPosition({0, 2, 0});
    tw.jumpLocal(tb, {0, -2, 0}, 1, 2, 1).ease(Ease::Linear);
    step(0.25f);
    expectVec(tb.localPosition(), {0, 2, 0});  // 1 down the line, 1 up the arc
    step(0.25f);
    expectVec(tb.localPosition(), {0, 0, 0});

    // Default easing, odd values, frame by frame: never snapped, ends exactly.
    ta->setLocalPosition({-7.3f, 0.41f, 0});
    tw.jumpLocal(*ta, {0.123f, -1.04f, 0}, 1, 1, 0.6f);
    float highest = -100;
    for (int i = 0; i < 40; ++i) {
        step(1.0f / 60);
        highest = std::max(highest, ta->localPosition().y);
    }
    EXPECT_GT(highest, 0.41f);
    EXPECT_EQ(ta->localPosition(), (Vec3{0.123f, -1.04f, 0}));

    // World jump under a moved and rotated parent: the arc goes along world y.
    a->transform().setLocalPosition({0, 0, 0});
    GameObject* child = a->createChild("C");
    a->transform().setLocalPosition({3, 1, 0});
    a->transform().setLocalEulerAngles({0, 0, 90});
    child->transform().setPosition({0, 0, 0});
    tw.jump(child->transform(), {2, 0, 0}, 1, 1, 1).ease(Ease::Linear);
    step(0.5f);
    expectVec(child->transform().position(), {1, 1, 0}, 1e-4f);
    step(0.5f);
    expectVec(child->transform().position(), {2, 0, 0}, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationAppliesAtTheNextUpdate) {
    ta->setLocalPosition({0, 3, 0});
    int done = 0;
    tw.localMoveY(*ta, 0, 0).onComplete([&] { ++done; });
    EXPECT_EQ(ta->localPosition().y, 3.0f) << "not inside the creating call";
    step(0);
    EXPECT_EQ(ta->localPosition().y, 0.0f);
    EXPECT_EQ(done, 1);

    // Through the frame, as a scene component would see it.
    ta->setLocalPosition({0, 3, 0});
    tw.localMoveY(*ta, 0, 0);
    w.frame(1.0 / 60);
    EXPECT_EQ(ta->localPosition().y, 0.0f);

    // Zero-length loops without end do one cycle per update instead of spinning.
    Transform& tb = b->transform();
    tw.rotateLocal(tb, {0, 0, 90}, 0).loops(-1, LoopType::Incremental);
    tw.scale(tb, 2, 0).loops(-1, LoopType::Yoyo);
    step(0.1f, 3);
    EXPECT_EQ(tb.localEulerAngles().z, 270.0f);
    EXPECT_EQ(tb.localScale().x, 2.0f);
    EXPECT_TRUE(tw.isTweening(tb));
    // Zero-length finite loops finish at once.
    tw.kill(tb);
    tw.rotateLocal(tb, {0, 0, 300}, 0).loops(5, LoopType::Incremental);
    step(0.1f);
    EXPECT_EQ(tb.localEulerAngles().z, 270.0f + 5 * 30);
    // A tiny duration against a long frame does not loop per cycle either.
    tw.localMoveX(tb, 1, 1e-7f).loops(-1, LoopType::Yoyo);
    step(0.1f);
    EXPECT_TRUE(tw.isTweening(tb));
}

TEST_F(TweenTest, NewerTweenOnTheSameValueWins) {
    ta->setLocalPosition({0, 0, 0});
    tw.localMoveX(*ta, 10, 1).ease(Ease::Linear);
    tw.localMoveX(*ta, -10, 1).ease(Ease::Linear);
    step(0.5f);
    // Both start in this update, in order: the newer reads the 5 the older just wrote.
    EXPECT_FLOAT_EQ(ta->localPosition().x, -2.5f);
    step(0.5f);
    EXPECT_EQ(ta->localPosition().x, -10.0f);
    // Also when the newer one sits in a lower slot of the pool: recycling
    // hands the two freed slots back in reverse.
    tw.kill(*ta);
    step(0);
    tw.localMoveY(*ta, 100, 1).ease(Ease::Linear);
    tw.localMoveY(*ta, 2, 1).ease(Ease::Linear);
    step(0.5f);
    EXPECT_FLOAT_EQ(ta->localPosition().y, 26);  // 50 from the older, then halfway from 50 to 2
    step(0.5f);
    EXPECT_EQ(ta->localPosition().y, 2.0f);
}

TEST_F(TweenTest, HandlesAndBadInput) {
    Tween none;
    none.ease(Ease::OutBack).delay(1).loops(3).speedBased().onComplete([] {}).pause().play().kill(true);
    EXPECT_FALSE(none.active());

    int done = 0;
    Tween old = tw.localMoveX(*ta, 1, 0.1f);
    step(0.2f);
    EXPECT_FALSE(old.active());
    // The next tween takes the freed slot; the old handle must not reach it.
    Tween fresh = tw.localMoveX(*ta, 2, 1).onComplete([&] { ++done; });
    old.kill(true);
    old.pause();
    old.onComplete([&] { done += 100; });
    EXPECT_TRUE(fresh.playing());
    step(1);
    EXPECT_EQ(done, 1);

    log::Capture cap;
    ta->setLocalPosition({1, 1, 1});
    Tween bad = tw.localMove(*ta, {std::nanf(""), 0, 0}, 1);
    EXPECT_FALSE(bad.active());
    EXPECT_TRUE(warned(cap, "not a finite number"));
    Tween neg = tw.localMoveY(*ta, 5, -1).delay(-2);
    EXPECT_TRUE(warned(cap, "duration must be"));
    EXPECT_TRUE(warned(cap, "delay must be"));
    step(0);
    EXPECT_EQ(ta->localPosition(), (Vec3{1, 5, 1}));
    EXPECT_FALSE(neg.active());
    tw.update(std::nanf(""));  // a broken clock moves nothing and breaks nothing
    tw.update(-1);
    EXPECT_EQ(ta->localPosition(), (Vec3{1, 5, 1}));
}

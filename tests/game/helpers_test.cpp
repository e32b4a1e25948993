// Hint indicators, the press relay and the cream knife, in small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/CreamKnifeTool.h"
#include "game/helpers/DownArrowEffect.h"
#include "game/helpers/DownArrowEffect1.h"
#include "game/helpers/IndiRot.h"
#include "game/helpers/IndicationMov.h"
#include "game/helpers/NameValueTween.h"
#include "game/helpers/OnDown.h"
#include "game/helpers/Z.h"
#include "game/helpers/ofpoly.h"
#include "game/station/StationMotion.h"
#include "support/Harness.h"

using cb::Vec3;

namespace {

constexpr float kEps = 1e-3f;

// A single line at this level that contains the part is enough, so callers can quote just the
// telling words of a message. Repeats are not counted.
bool logged(Harness& h, cb::LogLevel level, std::string_view part) {
    for (const std::string& line : h.log().texts(level))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// An eps of 0 asks for exact equality. The knife tests use it to show that a hop lands on its home
// position itself and not just close to it.
void expectNear(Vec3 got, Vec3 want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// One object with a component, in an empty scene, at 50 frames a second so
// whole cycles end on frame boundaries.
template <class T>
T* place(Harness& h, Vec3 pos = {}, Vec3 euler = {}) {
    // At 50 frames a second a frame lasts 0.02 s, so half a second is 25 whole frames and a second
    // is 50.
    h.setFps(50);
    cb::GameObject* g = h.world().activeScene()->root().createChild("Indi");
    g->transform().setLocalPosition(pos);
    g->transform().setLocalEulerAngles(euler);
    // The component is added last, so it finds the pose already in place. Callers then set its
    // fields before they run the first frame, so the motion starts with their values.
    return g->AddComponent<T>();
}

}  // namespace

TEST(HintIndicators, IndiRotLoopKinds) {
    struct Case { bool yoyo; float after; float want; };
    // Incremental: 90 more each cycle. Restart: every cycle from the start angle.
    const Case cases[] = {{false, 1, 90}, {false, 3, 270}, {true, 0.5f, 67.5f}, {true, 3.5f, 67.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Yoyo " << c.yoyo << " after " << c.after);
        Harness h;
        auto* r = place<IndiRot>(h);
        r->zPos = 90;
        r->Timer = 1;
        r->Yoyo = c.yoyo;
        h.runFor(c.after);
        EXPECT_NEAR(r->transform().localEulerAngles().z, c.want, 0.01f);
    }
}

TEST(HintIndicators, IndicationMovTurnsOnlyWithRot) {
    for (bool rot : {false, true}) {
        SCOPED_TRACE(rot);
        Harness h;
        auto* m = place<IndicationMov>(h, {1, 1, 0}, {0, 0, 30});
        // Only y differs from the start position, so the climb from 1 to 2 can be read from y
        // alone.
        m->MovementPos = {1, 2, 0};
        m->Timer = 1;
        m->Rot = rot;
        m->Rotz = 60;
            h.runFor(0.5);
        const Vec3 p = m->transform().localPosition();
        // Half a cycle has passed and y must already be beyond its midpoint of 1.5. The bound is
        // loose on purpose: it checks the direction and rough progress, not the exact ease.
        EXPECT_GT(p.y, 1.5f);
        const float z = m->transform().localEulerAngles().z;
        if (rot) EXPECT_GT(z, 45);
        else EXPECT_FLOAT_EQ(z, 30);
        h.runFor(0.6);  // a new cycle starts from the start position
        // The total is now 1.1 s, a tenth into the second cycle. A motion that stopped at its end,
        // or turned back from there, would still be near y = 2 and fail the 1.3 limit.
        EXPECT_LT(m->transform().localPosition().y, 1.3f);
    }
}

TEST(HintIndicators, ZSpinsAtItsRate) {
    struct Case { float multiple; float want; };
    // The rate is speed minus multiple in degrees per second, so a negative multiple speeds the
    // spin up: 40 + 90 = 130. With 200 the result is -160, and it is compared as it stands, not
    // wrapped round to 200.
    for (const Case& c : {Case{0, 40}, Case{200, 40 - 200}, Case{-90, 40 + 90}}) {
        SCOPED_TRACE(c.multiple);
        Harness h;
        auto* z = place<Z>(h);
        z->speed = 40;
        z->multiple = c.multiple;
        h.runFor(1);
        EXPECT_NEAR(z->transform().eulerAngles().z, c.want, 1e-2f);
    }
}

TEST(HintIndicators, DownArrowEffectBobsBetweenItsPlaceAndBelow) {
    Harness h;
    auto* d = place<DownArrowEffect>(h, {2, 3, 0});
    // Starts at the resting height, so it can only fall. The limits inside the loop would also
    // hold for an arrow that never moved; the check after the loop shows that the bottom was
    // reached.
    float lowest = 3;
    for (int i = 0; i < 100; ++i) {  // two seconds: two trips down and back
        h.runFrames(1);
        const Vec3 p = d->transform().position();
        EXPECT_FLOAT_EQ(p.x, 2);
        EXPECT_GE(p.y, 2.8f - kEps);
        EXPECT_LE(p.y, 3 + kEps);
        // Depth and height move in step. The full drop of 0.2 gives -0.2 * 5 = -1, and at the
        // resting height the product is 0.
        EXPECT_NEAR(p.z, (p.y - 3) * 5, kEps) << "z goes to -1 with the drop";
        lowest = std::min(lowest, p.y);
        // The index counts from 0, so 24 is the 25th frame, at 25 * 0.02 = 0.5 s, where the arrow
        // is at its lowest. Index 49 is the end of the first second, when it is back in place.
        if (i == 24) expectNear(p, {2, 2.8f, -1});
        if (i == 49) expectNear(p, {2, 3, 0});
    }
    EXPECT_NEAR(lowest, 2.8f, kEps);
}

TEST(HintIndicators, DownArrowEffect1BobsInLocalSpaceAndKeepsX) {
    Harness h;
    auto* d = place<DownArrowEffect1>(h, {0.5f, 0, 0});
    d->y_pos = -0.25f;
    cb::GameObject* parent = h.world().activeScene()->root().createChild("Parent");
    parent->transform().setLocalPosition({10, 10, 0});
    // Passing false keeps the local pose, so the arrow's world position shifts by 10 on x and y
    // while its local one stays (0.5, 0, 0). A bob worked out in world space would then miss the
    // local values expected below.
    d->transform().setParent(&parent->transform(), false);
    h.runFor(0.24);
    // 0.24 s is 12 of the 25 frames down, 0.48 of the way at an even pace: y is -0.25 * 0.48 =
    // -0.12 and z is -0.48. The next 0.26 s completes the half second and reaches the bottom.
    expectNear(d->transform().localPosition(), {0.5f, -0.12f, -0.48f});
    h.runFor(0.26);
    expectNear(d->transform().localPosition(), {0.5f, -0.25f, -1});
}

TEST(HintIndicators, HiddenHintHoldsAndMovesOnWhenShownAgain) {
    Harness h;
    auto* r = place<IndiRot>(h);
    r->zPos = 90;
    r->Timer = 1;
    r->Yoyo = false;
    h.runFor(0.5);
    const float shown = r->transform().localEulerAngles().z;
    r->gameObject().SetActive(false);
    // Hidden time must not count. If it did, the turn would have run for 0.5 + 2 + 0.5 = 3 s by
    // the end and stand at 270, not near the 90 of one finished cycle.
    h.runFor(2);
    EXPECT_FLOAT_EQ(r->transform().localEulerAngles().z, shown);
    r->gameObject().SetActive(true);
    h.runFor(0.5);
    EXPECT_NEAR(r->transform().localEulerAngles().z, 90, 2.0f);
}

TEST(NameValueMove, BadSettingsAreSkippedWithAWarning) {
    Harness h;
    auto* g = place<ofpoly>(h, {1, 2, 3});  // any component holds the move
    // Only the y entry is usable. Each of the others has a different fault, and none of them may
    // stop the move: it still runs, with defaults in place of the refused values.
    cb::Tween t = game::MoveTo(g->gameObject(), {{"y", 5.0f}, {"time", "slow"}, {"colour", 1.0f},
                                                  {"easetype", "wobbly"}, {"looptype", "sometimes"}});
    EXPECT_TRUE(t.active());
    for (const char* what : {"'time' needs a number", "unknown setting 'colour'", "unknown easetype 'wobbly'",
                             "unknown looptype 'sometimes'"})
        EXPECT_TRUE(logged(h, cb::LogLevel::Warning, what)) << what;
    h.runFor(1.1);  // the default time is 1 s
    // x and z keep the values the object was placed with, since the settings named y alone.
    expectNear(g->transform().position(), {1, 5, 3});

    // A time without x, y or z leaves nothing to animate, so the returned tween is not active and
    // a warning says why.
    EXPECT_FALSE(game::MoveTo(g->gameObject(), {{"time", 1.0f}}).active());
    EXPECT_TRUE(logged(h, cb::LogLevel::Warning, "no axis to move"));
}

TEST(Ofpoly, SwitchesOffOnlyThePolygonCollider) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "Piece", "components": [{"type": "PolygonCollider2D", "points": [[0,0],[1,0],[0,1]]},
                                         {"type": "BoxCollider2D"}]},
        {"name": "Switch", "components": [{"type": "ofpoly", "ob": "Piece"}]},
        {"name": "Lost", "components": [{"type": "ofpoly", "ob": null}]}]})");
    // Both colliders sit on the same object, so the box staying on shows that the switch picks by
    // collider type and does not turn off the whole piece.
    h.get<ofpoly>("Switch")->polo();
    EXPECT_FALSE(h.get<cb::PolygonCollider2D>("Piece")->enabled());
    EXPECT_TRUE(h.get<cb::BoxCollider2D>("Piece")->enabled());
    h.get<ofpoly>("Lost")->polo();  // nothing to switch: a warning, no crash
    EXPECT_TRUE(logged(h, cb::LogLevel::Warning, "no polygon collider"));
}

// Press relay ------------------------------------------------------------------

namespace {
// The lamp starts inactive, so the OnClick call has a visible effect and the OnUp call a visible
// reversal. The two buttons stand apart: one box covers x from -1 to 1, the other 3 to 5, and a
// press on one cannot hit the other.
constexpr const char* kRelay = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Button", "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "OnDown"}]},
    {"name": "Wired", "position": [4, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 2]},
        {"type": "OnDown", "OnClick": [{"target": "Lamp", "call": "GameObject.SetActive", "arg": true}],
                           "OnUp": [{"target": "Lamp", "call": "GameObject.SetActive", "arg": false}]}]},
    {"name": "Lamp", "active": false}]})";
}

TEST(OnDownRelay, RaisesOnClickAtThePressAndOnUpAtTheRelease) {
    Harness h = Harness::fromJson(kRelay);
    h.tap("Button");  // no listeners and no calls: nothing happens
    EXPECT_TRUE(h.log().texts(cb::LogLevel::Warning).empty());

    auto* relay = h.get<OnDown>("Wired");
    int clicks = 0, ups = 0;
    // These listeners are added in code beside the calls wired in the scene data. Checking the
    // counters and the lamp together shows that both kinds run from one event.
    relay->OnClick.AddListener([&] { ++clicks; });
    relay->OnUp.AddListener([&] { ++ups; });
    h.press("Wired");
    EXPECT_TRUE(h.find("Lamp")->activeSelf());
    EXPECT_EQ(clicks, 1);
    h.dragTo({-6, 3}, 0, 3);  // released far away: still the same press
    EXPECT_EQ(ups, 0);
    h.release();
    EXPECT_FALSE(h.find("Lamp")->activeSelf());
    EXPECT_EQ(ups, 1);

    h.get<cb::BoxCollider2D>("Wired")->setEnabled(false);
    h.tap("Wired");
    // The count stays at 1 from the earlier press, because the tap on the switched-off collider
    // never reaches the relay.
    EXPECT_EQ(clicks, 1) << "a disabled collider takes no press";
}

// Cream knife --------------------------------------------------------------------

namespace {

// A knife at a known place and drawing order, with an optional cream sprite as its child one order
// above. The pointers are owned by the world inside the harness and are valid only while their
// objects live there.
struct KnifeRig {
    Harness h;
    cb::GameObject* knife = nullptr;
    cb::SpriteRenderer* blade = nullptr;
    cb::SpriteRenderer* cream = nullptr;
    CreamKnifeDrag* drag = nullptr;

    explicit KnifeRig(bool withCream) {
        auto& root = h.world().activeScene()->root();
        cb::GameObject* cam = root.createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        cam->AddComponent<cb::Camera>();
        knife = root.createChild("Knife");
        knife->transform().setLocalPosition({3, -1, 0.5f});
        knife->AddComponent<cb::BoxCollider2D>()->size = {1.5f, 1.5f};
        blade = knife->AddComponent<cb::SpriteRenderer>();
        blade->order = 7;
        if (withCream) {
            cream = knife->createChild("Cream")->AddComponent<cb::SpriteRenderer>();
            cream->order = 8;
        }
        // The scene runs a frame before the drag component is added, so that component is brand
        // new when a test begins. A test that wants it started first runs another frame itself.
        h.runFrames(1);
        drag = knife->AddComponent<CreamKnifeDrag>();
    }
    // Uses -1 for a knife without cream, so tests that cover both kinds can compare in one
    // expression and need no null check.
    int creamOrder() const { return cream ? cream->order : -1; }
};

}  // namespace

TEST(CreamKnife, FollowsTheFingerKeepingItsGripAndDepth) {
    KnifeRig r(true);
    r.h.pressAt({3.4f, -0.8f});  // pressed off-centre, before Start has run
    EXPECT_EQ(r.blade->order, 50);
    EXPECT_EQ(r.cream->order, 51);
    r.h.dragTo({0.4f, 1.2f}, 0, 4);
    // The press was (0.4, 0.2) away from the knife's centre and that offset is kept: finger (0.4,
    // 1.2) minus the grip gives (0, 1). The knife's own depth of 0.5 is untouched.
    expectNear(r.knife->transform().position(), {0, 1, 0.5f});
}

TEST(CreamKnife, HopsHomeOnEveryRelease) {
    struct Case { bool cream; bool moved; };
    // The cases without a move matter too: a knife that was only tapped still hops, up and back
    // down on its own place.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "cream " << c.cream << " moved " << c.moved);
        KnifeRig r(c.cream);
        r.h.runFrames(1);
        r.h.press("Knife");
        if (c.moved) r.h.dragTo({-2, 2}, 0, 5);
        EXPECT_EQ(r.blade->order, 50);
        EXPECT_EQ(r.creamOrder(), c.cream ? 51 : -1);
        r.h.release();
        // A hop of height 1 in 0.3 s: off the straight line half way, home at the end.
        r.h.runFor(0.15 - 1.0 / 60);
        const Vec3 mid = r.knife->transform().position();
        const Vec3 from = c.moved ? Vec3{-2, 2, 0.5f} : Vec3{3, -1, 0.5f};
        // Height of the straight way home at the knife's present x. From (-2, 2) to (3, -1), an x
        // of 0.5 is half way, so the line is at 2 + 0.5 * -3 = 0.5. An unmoved knife starts at x =
        // 3, which would make the divisor 0, so its line is simply -1.
        const float onLine = c.moved ? from.y + (mid.x - from.x) / (3 - from.x) * (-1 - from.y) : -1;
        EXPECT_GT(mid.y, onLine + 0.5f) << "above the straight way home";
        EXPECT_EQ(r.blade->order, 50) << "drawn on top until it lands";
        r.h.runFor(0.15);
        expectNear(r.knife->transform().localPosition(), {3, -1, 0.5f}, 0);
        EXPECT_EQ(r.blade->order, 7);
        EXPECT_EQ(r.creamOrder(), c.cream ? 8 : -1);
    }
}

TEST(CreamKnife, RemovedWhileHeldStaysWhereItIsOnTop) {
    for (bool byItself : {false, true}) {
        SCOPED_TRACE(byItself);
        KnifeRig r(true);
        r.h.press("Knife");
        r.h.dragTo({0, 0}, 0, 2);
        // Both ways of removal must end alike. OnEnableFalse takes the component off its own
        // object, as the last check of this test shows for each pass.
        if (byItself) r.drag->OnEnableFalse();
        else cb::Component::Destroy(r.drag);
        // The finger goes on moving and then lets go with no component listening. The knife must
        // neither follow nor hop home, and the raised drawing orders stay, since nothing is left
        // to put them back.
        r.h.dragTo({-4, 2}, 0, 2);
        r.h.release();
        r.h.runFor(0.5);
        expectNear(r.knife->transform().position(), {0, 0, 0.5f}, 0.02f);
        EXPECT_EQ(r.blade->order, 50);
        EXPECT_EQ(r.cream->order, 51);
        EXPECT_EQ(r.knife->GetComponent<CreamKnifeDrag>(), nullptr);
    }
}

TEST(CreamKnife, CaughtMidHopFollowsTheFingerAgain) {
    KnifeRig r(false);
    r.h.press("Knife");
    r.h.dragTo({-3, 0}, 0, 2);
    r.h.release();
    // A hop takes 0.3 s, so after 0.1 s the knife is still in the air. Its position is read here
    // because the new press has to hit it where it is now.
    r.h.runFor(0.1);
    const Vec3 at = r.knife->transform().position();
    r.h.pressAt({at.x, at.y});
    r.h.dragTo({at.x - 1, at.y}, 0, 1);
    r.h.runFor(0.5);  // still held: no hop pulls it away
    expectNear(r.knife->transform().position(), {at.x - 1, at.y, 0.5f}, 0.02f);
    // Landing would have put the order back to 7. A value of 50 after a wait longer than the rest
    // of the hop shows that the old hop was stopped and did not finish.
    EXPECT_EQ(r.blade->order, 50);
}

// The hint every station places -------------------------------------------------

TEST(HandHintPrefab, FingertipOnThePlacedPointAndBobbingAway) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"prefab": "HandHint", "name": "EggIndi", "position": [1, 2, 0]},
        {"prefab": "HandHint", "name": "Down", "position": [-3, 0, 0], "rotation": [0, 0, 90],
         "set": {"Hand:DownArrowEffect1.y_pos": -1.2}}]})");
    h.setFps(50);
    auto* hand = h.get<cb::SpriteRenderer>("EggIndi/Hand");
    EXPECT_EQ(hand->spriteName(), "hand_hint");
    // The picture's fingertip is (-0.47, 0.61) from its centre.
    expectNear(hand->transform().position() + Vec3{-0.47f, 0.61f, 0}, {1, 2, 0});
    h.runFor(0.5);
    expectNear(h.find("EggIndi/Hand")->transform().localPosition(), {0.47f, -0.86f, -1});
    // The overridden y_pos is the local height the hand travels to, not a distance: it ends at
    // -1.2, not at -0.61 - 1.2 = -1.81. The parent's 90 degree turn does not show, as local
    // positions are compared.
    expectNear(h.find("Down/Hand")->transform().localPosition(), {0.47f, -1.2f, -1});
    h.runFor(0.5);
    expectNear(h.find("EggIndi/Hand")->transform().localPosition(), {0.47f, -0.61f, 0});
}

TEST(CreamKnife, AddedUnderAHoldingFingerTakesHoldWithoutAJump) {
    KnifeRig r(true);
    cb::Component::Destroy(r.drag);
    // This frame lets the rig's own drag component go before the finger comes down, so the press
    // itself is seen by no drag component.
    r.h.runFrames(1);
    r.h.pressAt({3.5f, -1});  // already held when the station adds the tool
    r.drag = r.knife->AddComponent<CreamKnifeDrag>();
    r.h.dragTo({3.5f, -1});  // the first drag message takes hold here
    r.h.dragTo({3.5f, 0}, 0, 2);
    // The grip is taken from where the finger was, 0.5 to the right of the knife. Moving the
    // finger up by 1 therefore moves the knife from (3, -1) to (3, 0); without the grip it would
    // jump to x = 3.5.
    expectNear(r.knife->transform().position(), {3, 0, 0.5f}, 0.02f);
    EXPECT_EQ(r.blade->order, 50);
    r.h.release();
    r.h.runFor(0.35);
    expectNear(r.knife->transform().localPosition(), {3, -1, 0.5f}, 0);
    EXPECT_EQ(r.cream->order, 8);
}

namespace {
// Two step tables side by side: one awaits a shared motion, the other waits
// the motion's length by hand, the way stations did before motions could be awaited.
struct MotionRace : cb::Component {
    game::CreamKnifeTool tool;
    cb::GameObject* knife = nullptr;
    cb::GameObject* marker = nullptr;
    long long awaitedEnd = -1, waitedEnd = -1;
    // Exactly one branch runs for a given number. The order of the branches must match the table
    // of lengths in the test below, which uses the same number as its index.
    cb::Routine Awaited(int which) {
        if (which == 0) co_await tool.scoop(*knife, nullptr);
        if (which == 1) co_await tool.settle(*knife);
        if (which == 2) co_await game::hop(*knife, *marker, 0.4f);
        if (which == 3) co_await game::tip(*knife, 110, 0.5f, cb::Ease::InBounce);
        awaitedEnd = world().clock().frame();
    }
    cb::Routine Waited(double seconds) {
        co_await cb::Wait(seconds);
        waitedEnd = world().clock().frame();
    }
};
}  // namespace

TEST(SharedMotion, AwaitedEndsOnTheFrameOfTheOldRepeatedWait) {
    const double lengths[] = {1.4, 0.5, 0.4, 0.5};  // scoop, settle, hop, tip
    // Three frame rates are tried because a length in seconds falls on different frames in each:
    // 1.4 s is 42 frames at 30 Hz but 168 at 120 Hz. Any difference in rounding between the two
    // ways of waiting would show up as a frame.
    for (int fps : {30, 60, 120})
        for (int which = 0; which < 4; ++which) {
            SCOPED_TRACE(testing::Message() << fps << " Hz, motion " << which);
            Harness h;
            h.setFps(fps);
            cb::GameObject& root = h.world().activeScene()->root();
            auto* race = root.createChild("Race")->AddComponent<MotionRace>();
            race->knife = root.createChild("Knife");
            race->marker = root.createChild("Marker");
            h.runFrames(1);
            race->StartRoutine(race->Awaited(which));
            race->StartRoutine(race->Waited(lengths[which]));
            h.runFor(2);
            // Without this check two routines that never finished would both hold -1 and pass as
            // equal. The 2 s run covers the longest motion of 1.4 s.
            ASSERT_GT(race->waitedEnd, 0);
            EXPECT_EQ(race->awaitedEnd, race->waitedEnd);
        }
}

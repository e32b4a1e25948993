// 2D physics as the stations use it: pieces that hold still and then fall, a
// push of fixed size, spin in degrees, contact and trigger messages with the
// other object's name, and objects that vanish in the middle of a contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/PolygonSplit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

using namespace cb;

namespace {

// Writes every physics message its object receives.
struct Probe : Component {
    std::vector<std::string> got;
    void OnCollisionEnter2D(GameObject& other) override { got.push_back("hit " + other.name()); }
    void OnTriggerEnter2D(GameObject& other) override { got.push_back("in " + other.name()); }
    void OnTriggerExit2D(GameObject& other) override { got.push_back("out " + other.name()); }
};

// Destroys its own object on the first contact, as the missed strawberries do.
struct VanishOnHit : Component {
    void OnCollisionEnter2D(GameObject&) override { Destroy(&gameObject()); }
};

using Msgs = std::vector<std::string>;

Msgs sorted(Msgs m) {
    std::sort(m.begin(), m.end());
    return m;
}

struct PhysicsTest : ::testing::Test {
    World w;
    Scene* scene = nullptr;
    void SetUp() override { scene = &w.newEmptyScene("T"); }

    GameObject* object(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
        GameObject* g = (parent ? parent : &scene->root())->createChild(name);
        g->transform().setPosition(Vec3(pos, 0));
        return g;
    }
    BoxCollider2D* box(GameObject* g, Vec2 size, bool trigger = false) {
        auto* c = g->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    Rigidbody2D* body(GameObject* g, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    // A wide static floor whose top is at y = 0.5.
    GameObject* floor(const std::string& name = "Floor") {
        GameObject* f = object(name, {0, 0});
        f->transform().setLocalScale(Vec3(20, 1, 1));  // shapes follow world scale
        box(f, {1, 1});
        return f;
    }
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) w.frame(1.0 / 50);
    }
    Vec3 pos(GameObject* g) { return g->transform().position(); }
};

}  // namespace

TEST_F(PhysicsTest, DynamicBoxFallsUnderGravityAndLandsOnStaticBox) {
    floor();
    // Nested under a parent that sits elsewhere: the body works in world space.
    GameObject* holder = object("Holder", {3, 2});
    GameObject* crate = object("Crate", {3, 5}, holder);
    box(crate, {1, 1});
    body(crate);

    run(0.5);
    const float fallen = 5 - pos(crate).y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f) << "free fall for half a second";
    EXPECT_NEAR(pos(crate).x, 3, 1e-4f);

    run(2.5);
    EXPECT_NEAR(pos(crate).y, 1.0f, 0.03f) << "resting on the floor's top (0.5) by its half height";
    EXPECT_NEAR(crate->GetComponent<Rigidbody2D>()->velocity().y, 0, 0.05f);
    EXPECT_NEAR(crate->transform().localPosition().y, pos(crate).y - 2, 1e-4f) << "written back through the parent";
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMassWhateverTheShape) {
    enum When { AfterFirstStep, BeforeBodyExists, RightAfterSwitchFromKinematic };
    struct Case {
        const char* name;
        float mass;
        Vec2 colliderSize;
        When when;
        Vec2 expected;
    };
    const Case cases[] = {
        {"1 kg", 1, {1, 1}, AfterFirstStep, {7, 0.7f}},
        {"1 kg, long thin shape", 1, {3, 0.2f}, AfterFirstStep, {7, 0.7f}},  // the stated mass wins
        {"1 kg, before its first step", 1, {1, 1}, BeforeBodyExists, {7, 0.7f}},
        {"1 kg, in the call that made it dynamic", 1, {1, 1}, RightAfterSwitchFromKinematic, {7, 0.7f}},
        {"2 kg", 2, {1, 1}, AfterFirstStep, {3.5f, 0.35f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = object("Piece", {0, 0});
        box(piece, c.colliderSize);
        Rigidbody2D* rb = body(piece, c.when == RightAfterSwitchFromKinematic ? RigidbodyType2D::Kinematic
                                                                             : RigidbodyType2D::Dynamic);
        rb->mass = c.mass;
        rb->gravityScale = 0;
        if (c.when != BeforeBodyExists) run(0.02);
        rb->bodyType = RigidbodyType2D::Dynamic;
        rb->AddForce({7, 0.7f}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
        run(1.0);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(pos(piece).x, c.expected.x, 0.03f) << "moved for one second";
        Component::Destroy(piece);
        w.flushDestroys();
    }
}

TEST_F(PhysicsTest, AngularVelocityIsInDegreesPerSecond) {
    GameObject* piece = object("Piece", {0, 0});
    box(piece, {1, 1});
    Rigidbody2D* rb = body(piece);
    rb->gravityScale = 0;
    rb->angularDrag = 0;
    run(0.02);
    rb->setAngularVelocity(-300);
    EXPECT_NEAR(rb->angularVelocity(), -300, 1e-3f);
    run(0.5);
    EXPECT_NEAR(piece->transform().eulerAngles().z, -150, 0.5f) << "half a second at -300 deg/s";

    rb->freezeRotation = true;  // a locked body neither turns nor keeps its spin
    run(0.2);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);
    EXPECT_NEAR(piece->transform().eulerAngles().z, -150, 0.5f);
}

TEST_F(PhysicsTest, KinematicPiecesFollowTheirParentThenFallFromWhereTheyStandWhenMadeDynamic) {
    floor();
    GameObject* berry = object("Strawberry", {-4, 4});
    GameObject* left = object("Left", {-4.3f, 4}, berry);
    GameObject* right = object("Right", {-3.7f, 4}, berry);
    for (GameObject* g : {left, right}) {
        box(g, {0.5f, 0.5f});
        body(g, RigidbodyType2D::Kinematic);
    }
    run(0.5);
    EXPECT_NEAR(pos(left).y, 4, 1e-4f) << "kinematic: gravity does not move it";

    berry->transform().setPosition({2, 3, 0});  // the strawberry hops into place
    run(0.1);
    EXPECT_NEAR(pos(left).x, 1.7f, 1e-4f);
    EXPECT_NEAR(pos(left).y, 3, 1e-4f);

    for (GameObject* g : {left, right}) g->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Dynamic;
    run(0.02);
    EXPECT_NEAR(pos(left).x, 1.7f, 1e-3f) << "starts from where the transform was";
    EXPECT_LT(pos(left).y, 3.0f);
    run(2);
    EXPECT_NEAR(pos(left).y, 0.75f, 0.03f) << "lying on the floor";
    EXPECT_NEAR(pos(right).y, 0.75f, 0.03f);
}

TEST_F(PhysicsTest, ContactStartReachesBothObjectsOncePerTouchWithTheOthersName) {
    GameObject* edge = floor("EdgeCol");
    auto* edgeProbe = edge->AddComponent<Probe>();
    GameObject* berry = object("StrawberryCopy", {0, 3});
    box(berry, {0.5f, 0.5f});
    body(berry);
    // A second collider on a child: its touches reach the child and the body's object.
    GameObject* leaf = object("Leaf", {0.6f, 3}, berry);
    box(leaf, {0.5f, 0.5f});
    auto* berryProbe = berry->AddComponent<Probe>();
    auto* leafProbe = leaf->AddComponent<Probe>();

    run(2);
    EXPECT_EQ(sorted(berryProbe->got), (Msgs{"hit EdgeCol", "hit EdgeCol"}));
    EXPECT_EQ(leafProbe->got, (Msgs{"hit EdgeCol"}));
    EXPECT_EQ(sorted(edgeProbe->got), (Msgs{"hit Leaf", "hit StrawberryCopy"}));

    berry->transform().setLocalScale(Vec3(1.2f, 1.2f, 1));  // shapes rebuilt while resting
    run(1);
    EXPECT_EQ(berryProbe->got.size(), 2u) << "a resting contact is not a new touch";
    EXPECT_EQ(edgeProbe->got.size(), 2u);

    berry->transform().setPosition({0, 3, 0});  // lifted and dropped again
    run(2);
    EXPECT_EQ(berryProbe->got.size(), 4u);
    EXPECT_EQ(leafProbe->got, (Msgs{"hit EdgeCol", "hit EdgeCol"}));
    EXPECT_EQ(sorted(edgeProbe->got), (Msgs{"hit Leaf", "hit Leaf", "hit StrawberryCopy", "hit StrawberryCopy"}));
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitAndPushNothing) {
    // A body falling through a trigger zone.
    GameObject* zone = object("Zone", {0, 2});
    box(zone, {4, 1}, true);
    auto* zoneProbe = zone->AddComponent<Probe>();
    GameObject* ball = object("Ball", {0, 4});
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    body(ball);
    auto* ballProbe = ball->AddComponent<Probe>();
    run(1.5);
    EXPECT_LT(pos(ball).y, 0) << "a trigger stops nothing";
    EXPECT_EQ(zoneProbe->got, (Msgs{"in Ball", "out Ball"}));
    EXPECT_EQ(ballProbe->got, (Msgs{"in Zone", "out Zone"}));
}

TEST_F(PhysicsTest, TriggersBetweenObjectsMovedByTweensStillNotify) {
    // Neither side is dynamic, so Box2D would pair nothing: emoji over emoji,
    // with no rigid body at all, and a kinematic trigger over a static box.
    struct Case {
        const char* name;
        bool moverKinematic;
        bool otherTrigger;
    };
    const Case cases[] = {{"two bare triggers", false, true}, {"kinematic trigger over static box", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &w.newEmptyScene("T");
        GameObject* a = object("EmojiA", {0, 0});
        box(a, {1, 1}, true);
        if (c.moverKinematic) body(a, RigidbodyType2D::Kinematic);
        GameObject* b = object("EmojiB", {3, 0});
        box(b, {1, 1}, c.otherTrigger);
        auto* pa = a->AddComponent<Probe>();
        auto* pb = b->AddComponent<Probe>();
        run(0.1);
        EXPECT_TRUE(pa->got.empty());
        a->transform().setPosition({2.5f, 0, 0});
        run(0.1);
        a->transform().setLocalScale(Vec3(1.5f, 1.5f, 1));  // growing while overlapping
        run(0.1);
        EXPECT_EQ(pa->got, (Msgs{"in EmojiB"}));
        EXPECT_EQ(pb->got, (Msgs{"in EmojiA"}));
        a->transform().setPosition({0, 0, 0});
        run(0.1);
        EXPECT_EQ(pa->got, (Msgs{"in EmojiB", "out EmojiB"}));
        EXPECT_EQ(pb->got, (Msgs{"in EmojiA", "out EmojiA"}));
    }
}

TEST_F(PhysicsTest, ObjectsDestroyedOrSwitchedOffMidContactAreSafe) {
    GameObject* ground = floor("EdgeCol");
    auto* groundProbe = ground->AddComponent<Probe>();
    GameObject* zone = object("Zone", {0, 1.1f});  // clear of the floor
    box(zone, {2, 1}, true);
    auto* zoneProbe = zone->AddComponent<Probe>();

    GameObject* a = object("A", {0, 1.5f});
    box(a, {0.5f, 0.5f});
    body(a);
    GameObject* b = object("B", {1, 3});  // destroys itself on its first touch
    box(b, {0.5f, 0.5f});
    body(b);
    b->AddComponent<VanishOnHit>();
    run(1.5);
    EXPECT_EQ(scene->root().findChild("B"), nullptr);
    EXPECT_EQ(groundProbe->got, (Msgs{"hit A", "hit B"}));
    // B was in the zone when it vanished: the exit would name a dead object, so it is dropped.
    EXPECT_EQ(zoneProbe->got, (Msgs{"in A", "in B"}));

    Component::Destroy(a);
    run(0.1);
    EXPECT_EQ(zoneProbe->got, (Msgs{"in A", "in B"}));

    // Switched off while inside: the zone hears it leave; back on, it enters again.
    GameObject* c = object("C", {-0.5f, 1.5f});
    box(c, {0.5f, 0.5f});
    body(c);
    run(1);
    c->SetActive(false);
    run(0.1);
    c->SetActive(true);
    run(0.1);
    EXPECT_EQ(zoneProbe->got, (Msgs{"in A", "in B", "in C", "out C", "in C"}));

    // The floor goes while C lies on it: C falls again.
    Component::Destroy(ground);
    run(0.5);
    EXPECT_LT(pos(c).y, 0);

    // A position that is not a number is refused with a warning; the rest goes on.
    log::Capture logged;
    GameObject* lost = object("Lost", {0, 5});
    box(lost, {1, 1});
    body(lost)->setVelocity({NAN, 1});
    lost->transform().setLocalPosition({NAN, 5, 0});
    run(0.1);
    EXPECT_TRUE(logged.contains("physics: Lost has no finite position; its body waits", LogLevel::Warning));
    EXPECT_TRUE(std::isfinite(pos(c).y));

    // Cleared, the world starts afresh: enabled components get new bodies at rest.
    GameObject* parent = object("P", {0, 5});
    body(parent);
    box(object("Child", {0, 5}, parent), {1, 1});
    run(0.1);
    w.physics().clear();
    EXPECT_EQ(w.physics().bodyCount(), 0);
    run(0.1);
    EXPECT_EQ(w.physics().bodyCount(), 3) << "C, P (with its child's shape) and the zone";
    EXPECT_GT(parent->GetComponent<Rigidbody2D>()->velocity().y, -1.1f) << "at rest when cleared, 0.1 s of fall since";

    // Teardown in any order leaves no body behind.
    w.newEmptyScene("Next");
    EXPECT_EQ(w.physics().bodyCount(), 0);
}

TEST_F(PhysicsTest, ConcaveOutlinesHoldWhatFallsIn) {
    // A cup made of one concave outline; a ball dropped into it stays inside.
    GameObject* jar = object("Jar", {0, 0});
    auto* cup = jar->AddComponent<PolygonCollider2D>();
    cup->points = {{-1.5f, 0}, {1.5f, 0}, {1.5f, 2}, {1.2f, 2}, {1.2f, 0.3f}, {-1.2f, 0.3f}, {-1.2f, 2}, {-1.5f, 2}};
    GameObject* ball = object("Ball", {0.3f, 3});
    ball->AddComponent<CircleCollider2D>()->radius = 0.3f;
    body(ball);
    run(3);
    EXPECT_NEAR(pos(ball).y, 0.6f, 0.03f) << "on the cup's floor, not on the hull over its mouth";
    EXPECT_LT(std::abs(pos(ball).x), 1.2f);
}

TEST(PolygonSplit, PiecesCoverTheOutlineAndBadOutlinesYieldNothing) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        bool ok;
        bool usedHull;
        float area;
    };
    std::vector<Vec2> decagon;
    for (int i = 0; i < 10; ++i)
        decagon.push_back({std::cos(i * 2 * kPi / 10), std::sin(i * 2 * kPi / 10)});
    const float decagonArea = 0.5f * 10 * std::sin(2 * kPi / 10);
    const Case cases[] = {
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, false, 1},
        {"convex with ten corners", decagon, true, false, decagonArea},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true, false, 3},
        {"repeated and collinear points", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, false, 4},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true, true, 4},
        {"a line", {{0, 0}, {1, 1}, {2, 2}}, false, false, 0},
        {"two points", {{0, 0}, {1, 1}}, false, false, 0},
        {"empty", {}, false, false, 0},
        {"too small to hold", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Vec2>> pieces;
        const SplitResult r = splitConvex(c.outline, pieces);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.usedHull, c.usedHull);
        float area = 0;
        for (auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_GT(signedArea(p), 0) << "counter-clockwise";
            area += signedArea(p);
        }
        EXPECT_NEAR(area, c.area, 1e-3f);
    }
}

// The component life cycle and the frame order that every station relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

using namespace cb;

namespace {

// Shared by every Probe in the process. The fixture clears it before each test; a plain TEST that
// uses Probe has to clear it itself.
std::vector<std::string> gLog;

// Each hook appends "tag.Hook", so comparing gLog with a list checks which hooks ran, how often
// and in what order, across several probes.
struct Probe : Component {
    std::string tag = "p";
    void Awake() override { gLog.push_back(tag + ".Awake"); }
    void OnEnable() override { gLog.push_back(tag + ".OnEnable"); }
    void Start() override { gLog.push_back(tag + ".Start"); }
    void Update() override { gLog.push_back(tag + ".Update"); }
    void OnDisable() override { gLog.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(tag + ".OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    World w;
    Scene* scene = nullptr;
    void SetUp() override {
        gLog.clear();
        // The World owns the scene; this pointer is only a shortcut and holds while no other scene
        // replaces it.
        scene = &w.newEmptyScene("T");
    }
    // The tag is set before the component is added, because adding it to an active object runs
    // Awake and OnEnable at once and they would log the default "p". Ownership moves to the
    // object; the pointer returned is for use only while the component lives.
    Probe* probe(GameObject* g, std::string tag) {
        auto p = std::make_unique<Probe>();
        p->tag = std::move(tag);
        return static_cast<Probe*>(g->addComponent(std::move(p)));
    }
    void frame() { w.frame(1.0 / 60); }
};

using Log = std::vector<std::string>;

}  // namespace

// Adding runs two hooks straight away, while Start waits for the next frame and runs there just
// ahead of the first Update. The second frame adds only an Update.
TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* a = scene->root().createChild("A");
    probe(a, "a");
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable"}));
    frame();
    frame();
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// Awake and Start happen once, at the first activation and the first frame after it. Switching off
// and on again repeats just OnDisable and OnEnable.
TEST_F(LifecycleTest, FirstActivationVersusEveryActivation) {
    auto* a = scene->root().createChild("A");
    a->SetActive(false);
    probe(a, "a");
    EXPECT_TRUE(gLog.empty()) << "nothing runs on an inactive object";
    a->SetActive(true);
    frame();
    a->SetActive(false);
    a->SetActive(true);
    frame();
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}));
}

// Whether an object is active is kept between changes: every change above it
// (a flag, a move to another parent, in this World or another) is seen at once.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    GameObject* a = scene->root().createChild("A");
    // C sits two levels below A, so a change to A has to reach it through B, whose own flag never
    // changes.
    GameObject* c = a->createChild("B")->createChild("C");
    GameObject* off = scene->root().createChild("Off");
    off->SetActive(false);
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy()) << "a grandparent switched off";
    a->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    c->transform().setParent(&off->transform());
    EXPECT_FALSE(c->activeInHierarchy()) << "moved under an inactive object";
    c->transform().setParent(&a->transform());
    EXPECT_TRUE(c->activeInHierarchy()) << "and back";
    // A second World with its own tree, switched in turn with the first: a change in one must
    // neither hide a change in the other nor disturb an answer already given.
    World other;
    GameObject* elsewhere = other.newEmptyScene("O").root().createChild("E");
    EXPECT_TRUE(elsewhere->activeInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    elsewhere->SetActive(false);
    EXPECT_FALSE(elsewhere->activeInHierarchy()) << "another World's change";
    EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithTheParent) {
    auto* parent = scene->root().createChild("P");
    auto* child = parent->createChild("C");
    parent->SetActive(false);
    // The probe is added while P is off, so nothing has run yet. Toggling the child's own flag
    // must not wake it either; the parent's activation then wakes it once.
    probe(child, "c");
    child->SetActive(false);
    child->SetActive(true);  // parent still inactive: nothing
    EXPECT_TRUE(gLog.empty());
    parent->SetActive(true);
    EXPECT_EQ(gLog, (Log{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

// Awake depends on the object being active, not on the component being enabled. OnEnable, Start
// and Update all wait for setEnabled(true), and Awake is not repeated then.
TEST_F(LifecycleTest, DisabledComponentWakesButDoesNotStartOrUpdate) {
    auto* a = scene->root().createChild("A");
    a->SetActive(false);
    Probe* p = probe(a, "a");
    p->setEnabled(false);
    a->SetActive(true);
    frame();
    EXPECT_EQ(gLog, (Log{"a.Awake"}));
    p->setEnabled(true);
    frame();
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

// Destroy hides the object from find at once but leaves it running: it still gets this frame's
// Update, then OnDisable and OnDestroy as the frame ends.
TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    auto* a = scene->root().createChild("A");
    probe(a, "a");
    frame();
    gLog.clear();
    Component::Destroy(a);
    EXPECT_EQ(scene->find("A"), nullptr) << "a destroyed object is no longer found";
    EXPECT_TRUE(gLog.empty());
    // The Ref is taken while the object still exists and must turn false once it is gone. The raw
    // pointer `a` gives no such sign and may not be used after the frame.
    Ref<GameObject> ref(a);
    frame();
    EXPECT_EQ(gLog, (Log{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsTime) {
    auto* a = scene->root().createChild("A");
    Ref<GameObject> ref(a);
    Component::Destroy(a, 0.5f);
    // At 1/60 s a frame, 29 frames make about 0.483 s, short of the delay; the 30th reaches 0.5 s
    // and removes the object.
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_TRUE(ref);
    frame();
    EXPECT_FALSE(ref);
}

// A destroyed component behaves differently from a destroyed object: GetComponent stops finding it
// and it gets no further Update, though OnDisable and OnDestroy still wait for the frame's end.
TEST_F(LifecycleTest, RemovedComponentGoesAtFrameEnd) {
    auto* a = scene->root().createChild("A");
    Probe* p = probe(a, "a");
    frame();
    gLog.clear();
    Component::Destroy(p);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    frame();
    EXPECT_EQ(gLog, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(a->components().empty());
}

// The frame's list of components is kept between frames and gathered again
// only when the tree changes; every kind of change shows in the next frame.
TEST_F(LifecycleTest, TheFrameListFollowsEveryChangeAndIsKeptOtherwise) {
    auto* a = scene->root().createChild("A");
    Probe* pa = probe(a, "a");
    auto* b = a->createChild("B");
    probe(b, "b");
    frame();
    // Read after the first frame, which had to gather the list, so that the two quiet frames below
    // can be compared with it.
    const uint64_t steady = w.frameListWalks();
    frame();
    frame();
    EXPECT_EQ(w.frameListWalks(), steady) << "a frame where nothing changed walks no tree";

    // Filled in by the "child added" step and used by the last one, both through a reference, so
    // those steps cannot be swapped or run alone.
    GameObject* c = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        Log updates;
    };
    // Each step starts from the tree the previous one left. B still updates in the frame it is
    // destroyed in, while A's removed component is already missing from its own. In the last step
    // C leaves A before A goes off, so C keeps updating.
    const Step steps[] = {
        {"parent off", [&] { a->SetActive(false); }, {}},
        {"parent on", [&] { a->SetActive(true); }, {"a.Update", "b.Update"}},
        {"component off", [&] { pa->setEnabled(false); }, {"b.Update"}},
        {"component on", [&] { pa->setEnabled(true); }, {"a.Update", "b.Update"}},
        {"child added", [&] { probe(c = a->createChild("C"), "c"); }, {"a.Update", "b.Update", "c.Update"}},
        {"child destroyed (goes at the frame's end)", [&] { Component::Destroy(b); }, {"a.Update", "b.Update", "c.Update"}},
        {"after it went", [] {}, {"a.Update", "c.Update"}},
        {"component removed (at once)", [&] { Component::Destroy(pa); }, {"c.Update"}},
        {"after it went", [] {}, {"c.Update"}},
        {"moved under the root", [&] { c->transform().setParent(nullptr); a->SetActive(false); }, {"c.Update"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        // Cleared after the change is applied, so hooks it ran at once, such as OnDisable or
        // Awake, are left out. The filter below then drops Start and the end-of-frame hooks,
        // leaving only the order of updates.
        gLog.clear();
        const uint64_t before = w.frameListWalks();
        frame();
        Log updates;
        for (const std::string& line : gLog)
            if (line.ends_with(".Update")) updates.push_back(line);
        EXPECT_EQ(updates, step.updates);
        EXPECT_LE(w.frameListWalks() - before, 1u) << "the frame's passes share one walk";
    }
}

TEST(Transform, ReparentKeepsWorldPlacementOrLocalValues) {
    World w;
    auto& s = w.newEmptyScene("T");
    auto* p = s.root().createChild("P");
    // The parent moves, turns and scales together, so a mistake in the order of undoing them shows
    // in the numbers below.
    p->transform().setLocalPosition({2, 1, 0});
    p->transform().setLocalEulerAngles({0, 0, 90});
    p->transform().setLocalScale(2.0f);
    auto* c = s.root().createChild("C");
    c->transform().setLocalPosition({3, 3, 0});

    // Passing true keeps the world placement and recomputes the local values. The offset (3,3) -
    // (2,1) is (1,2); turned back by 90 degrees it is (2,-1), and halved it is (1,-0.5).
    c->transform().setParent(&p->transform(), true);
    const Vec3 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 3, 1e-5);
    EXPECT_NEAR(wp.y, 3, 1e-5);
    // (3,3) relative to (2,1), undo a 90 degree turn and a scale of 2.
    EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, -0.5, 1e-5);
    EXPECT_NEAR(c->transform().localEulerAngles().z, -90, 1e-4);
    EXPECT_NEAR(c->transform().localScale().x, 0.5, 1e-5);

    auto* d = s.root().createChild("D");
    d->transform().setLocalPosition({1, 0, 0});
    // Passing false keeps the local values, so the world placement moves: (1,0) doubled is (2,0),
    // turned by 90 degrees (0,2), and added to (2,1) gives (2,3).
    d->transform().setParent(&p->transform(), false);
    EXPECT_EQ(d->transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_NEAR(d->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(d->transform().position().y, 3, 1e-5);
    EXPECT_EQ(d->path(), "P/D");
}

TEST(Transform, ReparentUnderInactiveParentDisables) {
    World w;
    auto& s = w.newEmptyScene("T");
    // This test has no fixture to clear the log, and probes of earlier tests may have left lines
    // in it.
    gLog.clear();
    auto* hidden = s.root().createChild("Hidden");
    hidden->SetActive(false);
    auto* a = s.root().createChild("A");
    auto p = std::make_unique<Probe>();
    p->tag = "a";
    a->addComponent(std::move(p));
    // The component is already awake, so moving it under an inactive parent runs OnDisable, and
    // switching that parent on runs OnEnable without a second Awake. No frame is run, hence no
    // Start in the log.
    a->transform().setParent(&hidden->transform());
    hidden->SetActive(true);
    EXPECT_EQ(gLog, (Log{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

namespace {
// One field of each kind a copy must treat differently: a pointer to an object, a pointer to a
// component, and a plain value.
struct Holder : Component {
    GameObject* target = nullptr;
    Holder* peer = nullptr;
    float value = 0;
};
}  // namespace

TEST(Instantiate, DeepCopyRemapsReferencesInsideTheCopy) {
    Registry types;
    // Registering the fields is what lets Instantiate know of them and remap the pointers. The
    // registry is declared before the World that is given its address, so it is destroyed after
    // it.
    types.add<Holder>("TestHolder")
        .field("target", &Holder::target)
        .field("peer", &Holder::peer)
        .field("value", &Holder::value);
    World::Options o;
    o.registry = &types;
    World w(o);
    auto& s = w.newEmptyScene("T");
    auto* outside = s.root().createChild("Outside");
    auto* tmpl = s.root().createChild("Template");
    auto* inner = tmpl->createChild("Inner");
    auto* h = tmpl->AddComponent<Holder>();
    auto* innerHolder = inner->AddComponent<Holder>();
    h->target = inner;
    h->peer = innerHolder;
    h->value = 4.5f;
    // The one reference that leaves the template: it has no counterpart in the copy and so must
    // keep pointing at the original target.
    innerHolder->target = outside;

    GameObject* copy = Component::Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    auto* ch = copy->GetComponent<Holder>();
    GameObject* copyInner = copy->findChild("Inner");
    ASSERT_NE(copyInner, nullptr);
    EXPECT_EQ(ch->target, copyInner) << "points into the copy";
    EXPECT_EQ(ch->peer, copyInner->GetComponent<Holder>());
    EXPECT_EQ(ch->value, 4.5f);
    EXPECT_EQ(copyInner->GetComponent<Holder>()->target, outside) << "outside references stay";
    EXPECT_EQ(h->target, inner) << "original untouched";
}

TEST(SceneLoad, HappensAtTheEndOfTheFrameAndMissingSceneKeepsTheCurrentOne) {
    World w;
    auto& s = w.newEmptyScene("First");
    (void)s;
    std::string failed;
    w.onSceneLoadFailed = [&](const std::string& n) { failed = n; };
    // Only asks for the load: the active scene is unchanged right after the call, and the failure
    // is reported during the frame that follows.
    w.LoadScene("NoSuchScene");
    EXPECT_EQ(w.activeSceneName(), "First");
    w.frame(1.0 / 60);
    EXPECT_EQ(failed, "NoSuchScene");
    EXPECT_EQ(w.activeSceneName(), "First");
}

TEST(SceneLoad, WaitsWhileItsSceneIsNotReadyAndTheCurrentOnePlaysOn) {
    World w;
    w.newEmptyScene("First");
    bool ready = false;
    std::vector<std::string> asked;
    // Records every question the World asks. `ready` is captured by reference, so setting it
    // further down changes the answer.
    w.sceneReady = [&](const std::string& n) {
        asked.push_back(n);
        return ready;
    };
    std::string attempted;
    // The scene does not exist, so a load that is really attempted ends in this callback. That
    // makes it the sign of an attempt without needing a scene file.
    w.onSceneLoadFailed = [&](const std::string& n) { attempted = n; };
    w.LoadScene("NoSuchScene");
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    EXPECT_EQ(attempted, "") << "no load while the scene's files are still coming";
    EXPECT_EQ(w.activeSceneName(), "First");
    // Two frames, two questions; this has to be compared before the third frame asks once more.
    EXPECT_EQ(asked, (std::vector<std::string>{"NoSuchScene", "NoSuchScene"})) << "asked again each frame";
    ready = true;
    w.frame(1.0 / 60);
    EXPECT_EQ(attempted, "NoSuchScene") << "the load goes ahead once ready";
}

TEST(DontDestroyOnLoad, PersistentObjectsAreFoundAndSurvive) {
    World w;
    auto& s = w.newEmptyScene("T");
    auto* keep = s.root().createChild("Music");
    w.DontDestroyOnLoad(*keep);
    EXPECT_TRUE(keep->dontDestroyOnLoad());
    // Making a new scene replaces "T", which would take an ordinary object with it. The same
    // pointer coming back from the World's own find shows the object was kept, not copied.
    w.newEmptyScene("U");
    EXPECT_EQ(w.find("Music"), keep);
}

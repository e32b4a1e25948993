// Scene-wired calls run in order, reach inactive objects, and skip destroyed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

using namespace cb;

namespace {
// One log shared by the components and the listeners, so their relative order can be compared as a
// single list. SetUp empties it before each test.
std::vector<std::string> gCalls;

// Logs the object's name with each call, which shows both which target was reached and what
// argument arrived. The three methods cover no argument, a string and an integer.
struct Target : Component {
    void Ping() { gCalls.push_back(gameObject().name() + ".Ping"); }
    void Say(std::string s) { gCalls.push_back(gameObject().name() + ".Say:" + s); }
    void Count(int n) { gCalls.push_back(gameObject().name() + ".Count:" + std::to_string(n)); }
};

// Gives each test a new World holding objects A and B, each with a Target, while the type registry
// is shared by them all.
struct EventTest : ::testing::Test {
    // Built on first use and kept until the program ends. The World options and the resolver take
    // it by address or reference, so it must outlive each test's World.
    static const Registry& types() {
        static const Registry reg = [] {
            Registry r;
            registerEngineComponents(r);
            r.add<Target>("EventTarget")
                .method("Ping", &Target::Ping)
                .method("Say", &Target::Say)
                .method("Count", &Target::Count);
            return r;
        }();
        return reg;
    }
    static World::Options withTypes() {
        World::Options o;
        o.registry = &types();
        return o;
    }
    // Created before SetUp runs, so the registry is already in place when the Targets are added
    // there.
    World w{withTypes()};
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    void SetUp() override {
        gCalls.clear();
        auto& s = w.newEmptyScene("T");
        a = s.root().createChild("A");
        b = s.root().createChild("B");
        a->AddComponent<Target>();
        b->AddComponent<Target>();
    }
    // Makes a call the way scene data names it, by type and method strings, and resolves it before
    // handing it back. A failure is recorded with its reason but does not stop the test.
    EventCall call(GameObject* target, std::string type, std::string method, Arg arg = {}) {
        EventCall c{target, std::move(type), std::move(method), std::move(arg), nullptr};
        std::string why;
        EXPECT_TRUE(resolveEventCall(types(), c, why)) << why;
        return c;
    }
};
}  // namespace

TEST_F(EventTest, CallsRunInOrderThenListenersAndReachInactiveObjects) {
    Event ev;
    ev.addCall(call(b, "EventTarget", "Say", Arg::ofString("hi")));
    ev.addCall(call(a, "EventTarget", "Ping"));
    // Hides A in the middle of the list: the Count call after it still has to arrive.
    ev.addCall(call(a, "GameObject", "SetActive", Arg::ofBool(false)));
    ev.addCall(call(a, "EventTarget", "Count", Arg::ofInt(3)));
    const int id = ev.AddListener([] { gCalls.push_back("listener"); });
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"B.Say:hi", "A.Ping", "A.Count:3", "listener"}));
    EXPECT_FALSE(a->activeSelf());
    gCalls.clear();
    // Without the listener, the second Invoke logs scene-wired calls alone. A stays inactive from
    // the first round, so its Ping now reaches an object that was hidden from the start.
    ev.RemoveListener(id);
    Component::Destroy(b);
    // The frame carries out the pending destruction of B, whose Say call is still wired to the
    // event.
    w.frame(1.0 / 60);
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Ping", "A.Count:3"})) << "destroyed target skipped";
}

// Each case resolves against the live object A, so the refusal comes from the names or the
// argument and not from a missing target.
TEST_F(EventTest, ResolvingRejectsUnknownMethodsAndWrongArguments) {
    struct Case {
        std::string type, method;
        Arg arg;
        std::string why;
    };
    const Case cases[] = {
        {"NoSuchType", "Ping", {}, "unknown component type NoSuchType"},
        {"EventTarget", "Nope", {}, "unknown method EventTarget.Nope"},
        {"EventTarget", "Ping", Arg::ofInt(1), "takes no argument"},
        {"EventTarget", "Count", Arg::ofString("x"), "needs an argument of another kind"},
        {"GameObject", "Explode", {}, "unknown method GameObject.Explode"},
    };
    for (const Case& c : cases) {
        EventCall ec{a, c.type, c.method, c.arg, nullptr};
        std::string why;
        EXPECT_FALSE(resolveEventCall(types(), ec, why)) << c.type << "." << c.method;
        // Only a part of the reason is compared, which leaves its remaining wording free.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

namespace {
// Keeps the event inside a component, so that destroying the component also ends the event's life.
struct Holder : Component {
    Event ev;
};
}  // namespace

// A listener belongs to its owner: once the owner is freed (here by another
// listener, in the middle of the same Invoke) it is never called and is dropped.
// When the component holding the event goes, the rest of the Invoke is skipped.
TEST_F(EventTest, ListenerOfADestroyedOwnerIsNeverCalledEvenMidInvoke) {
    Event ev;
    // Taken while B is alive, since the first listener sets b to null later.
    Component* bs = b->GetComponent<Target>();
    ev.AddListener(*a->GetComponent<Target>(), [&] {
        gCalls.push_back("a");
        // The same listener runs again in the second Invoke, when B is already gone.
        if (!b) return;
        Component::Destroy(b);
        // Frees B at once, while Invoke is still going through its listeners; waiting for a frame
        // would put this outside the case being tested.
        w.flushDestroys();
        b = nullptr;
    });
    ev.AddListener(*bs, [] { gCalls.push_back("b"); });
    ev.AddListener([] { gCalls.push_back("free"); });
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "free"}));
    // Three were added, and the one owned by B has been dropped.
    EXPECT_EQ(ev.listenerCount(), 2);
    gCalls.clear();
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a", "free"}));

    GameObject* c = w.activeScene()->root().createChild("C");
    Holder* holder = c->AddComponent<Holder>();
    gCalls.clear();
    holder->ev.AddListener([&] {
        gCalls.push_back("first");
        Component::Destroy(c);
        // This frees the holder, and with it the event whose Invoke is still running. From here on
        // holder dangles, so the check after the call looks at the log alone.
        w.flushDestroys();
    });
    holder->ev.AddListener([] { gCalls.push_back("after"); });
    holder->ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"first"}));
}

// Listeners may rewire the event they are called from: removals take effect at
// once, additions from the next Invoke; nested Invokes see the same rule.
TEST_F(EventTest, ListenerRemovingItselfAndAddingAnotherWhileInvoked) {
    Event ev;
    // Captured by reference, because the id exists only after AddListener has returned; the
    // listener reads it later, when it runs.
    Event::ListenerId self = 0;
    int depth = 0;
    self = ev.AddListener(*a->GetComponent<Target>(), [&] {
        gCalls.push_back("once");
        ev.RemoveListener(self);
        ev.AddListener(*a->GetComponent<Target>(), [&] {
            gCalls.push_back("added");
            // The counter allows one nested Invoke. In the second round this gives second, added,
            // then second, added again from the nested call, which finds depth at 1 and goes no
            // deeper.
            if (depth++ == 0) ev.Invoke();
        });
    });
    Event::ListenerId doomed = 0;
    ev.AddListener([&] {
        gCalls.push_back("second");
        ev.RemoveListener(doomed);
    });
    // Registered after the listener that removes it, so the removal has to hold within the same
    // round, before its turn comes.
    doomed = ev.AddListener([] { gCalls.push_back("doomed"); });
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"once", "second"}));
    // What remains is the second listener and the one added during the first Invoke; the first
    // listener and the doomed one are gone.
    EXPECT_EQ(ev.listenerCount(), 2);
    gCalls.clear();
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"second", "added", "second", "added"}));
    gCalls.clear();
    ev.RemoveAllListeners();
    ev.Invoke();
    EXPECT_TRUE(gCalls.empty());
}

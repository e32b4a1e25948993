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
std::vector<std::string> gCalls;

struct Target : Component {
    void Ping() { gCalls.push_back(gameObject().name() + ".Ping"); }
    void Say(std::string s) { gCalls.push_back(gameObject().name() + ".Say:" + s); }
    void Count(int n) { gCalls.push_back(gameObject().name() + ".Count:" + std::to_string(n)); }
};

struct EventTest : ::testing::Test {
    World w;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    static void SetUpTestSuite() {
        Registry::instance()
            .add<Target>("EventTarget")
            .method("Ping", &Target::Ping)
            .method("Say", &Target::Say)
            .method("Count", &Target::Count);
    }
    void SetUp() override {
        gCalls.clear();
        auto& s = w.newEmptyScene("T");
        a = s.root().createChild("A");
        b = s.root().createChild("B");
        a->AddComponent<Target>();
        b->AddComponent<Target>();
    }
    EventCall call(GameObject* target, std::string type, std::string method, Arg arg = {}) {
        EventCall c{target, std::move(type), std::move(method), std::move(arg), nullptr};
        std::string why;
        EXPECT_TRUE(resolveEventCall(c, why)) << why;
        return c;
    }
};
}  // namespace

TEST_F(EventTest, CallsRunInOrderThenListenersAndReachInactiveObjects) {
    Event ev;
    ev.addCall(call(b, "EventTarget", "Say", Arg::ofString("hi")));
    ev.addCall(call(a, "EventTarget", "Ping"));
    ev.addCall(call(a, "GameObject", "SetActive", Arg::ofBool(false)));
    ev.addCall(call(a, "EventTarget", "Count", Arg::ofInt(3)));
    const int id = ev.AddListener([] { gCalls.push_back("listener"); });
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"B.Say:hi", "A.Ping", "A.Count:3", "listener"}));
    EXPECT_FALSE(a->activeSelf());
    gCalls.clear();
    ev.RemoveListener(id);
    Component::Destroy(b);
    w.frame(1.0 / 60);
    ev.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Ping", "A.Count:3"})) << "destroyed target skipped";
}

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
        EXPECT_FALSE(resolveEventCall(ec, why)) << c.type << "." << c.method;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

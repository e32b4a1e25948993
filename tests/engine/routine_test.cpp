// Step sequences: timing on frame boundaries, stopping rules, delayed calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

using namespace cb;

namespace {

struct Steps : Component {
    std::vector<std::pair<std::string, long long>> log;  // step, frame
    int called = 0;
    Routine Sequence(double wait) {
        log.emplace_back("first", world().clock().frame());
        co_await Wait(wait);
        log.emplace_back("second", world().clock().frame());
        co_await NextFrame();
        log.emplace_back("third", world().clock().frame());
    }
    Routine Forever(std::shared_ptr<int> token) {
        for (;;) {
            ++*token;
            co_await Wait(0.1);
        }
    }
    void Ping() { ++called; }
};

struct RoutineTest : ::testing::Test {
    World w;
    GameObject* obj = nullptr;
    Steps* steps = nullptr;
    static void SetUpTestSuite() { Registry::instance().add<Steps>("TestSteps").method("Ping", &Steps::Ping); }
    void SetUp() override {
        obj = w.newEmptyScene("T").root().createChild("S");
        steps = obj->AddComponent<Steps>();
    }
    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) w.frame(1.0 / fps);
    }
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsResumeOnTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        double wait, fps;
        long long resumeFrame;  // frame index (clock frames count from 1)
    };
    // 0.61 s at 60 fps: frame 36 is at 0.600 s, frame 37 at 0.6167 s.
    const Case cases[] = {{0.61, 60, 37}, {0.6, 60, 36}, {0.5, 50, 25}, {0.001, 60, 1}, {0.0, 60, 1}, {0.00025, 30, 1}};
    for (const Case& c : cases) {
        World world;
        auto* o = world.newEmptyScene("T").root().createChild("S");
        auto* s = o->AddComponent<Steps>();
        s->StartRoutine(s->Sequence(c.wait));
        ASSERT_EQ(s->log.size(), 1u) << "first step runs inside StartRoutine";
        EXPECT_EQ(s->log[0].second, 0);
        for (int i = 0; i < 60 && s->log.size() < 3; ++i) world.frame(1.0 / c.fps);
        ASSERT_EQ(s->log.size(), 3u);
        EXPECT_EQ(s->log[1].second, c.resumeFrame) << "wait " << c.wait << " at " << c.fps << " fps";
        EXPECT_EQ(s->log[2].second, c.resumeFrame + 1) << "NextFrame resumes one frame later";
    }
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    auto token = std::make_shared<int>(0);
    steps->StartRoutine(steps->Forever(token));
    EXPECT_EQ(*token, 1);
    steps->setEnabled(false);
    frames(7);
    EXPECT_EQ(*token, 2) << "a disabled component's routine goes on";
    obj->SetActive(false);
    frames(30);
    EXPECT_EQ(*token, 2) << "deactivation stops it";
    obj->SetActive(true);
    frames(30);
    EXPECT_EQ(*token, 2) << "and it does not come back";
    EXPECT_EQ(token.use_count(), 1) << "the stopped coroutine frame was released";
}

TEST_F(RoutineTest, DestroyStopsRoutinesAndReleasesTheirFrames) {
    auto token = std::make_shared<int>(0);
    steps->StartRoutine(steps->Forever(token));
    Component::Destroy(obj);
    frames(2);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    obj->SetActive(false);
    EXPECT_EQ(steps->StartRoutine(steps->Sequence(0.1)), 0u);
    EXPECT_TRUE(steps->log.empty());
}

namespace {
struct SelfStopper : Component {
    int after = 0;
    Routine Run() {
        gameObject().SetActive(false);  // stops this very routine while it runs
        ++after;
        co_await NextFrame();
        ++after;
    }
};
}  // namespace

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    auto* s = obj->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    frames(3);
    EXPECT_EQ(s->after, 1) << "the current step finishes, the next never runs";
}

TEST_F(RoutineTest, InvokeCallsByNameAfterTheDelayAndCancels) {
    steps->Invoke("Ping", 1.0f);
    frames(59);
    EXPECT_EQ(steps->called, 0);
    frames(1);
    EXPECT_EQ(steps->called, 1);
    steps->Invoke("Ping", 0.5f);
    steps->CancelInvoke("Ping");
    frames(60);
    EXPECT_EQ(steps->called, 1);
    steps->Invoke("Ping", 0.1f);
    obj->SetActive(false);
    frames(10);
    EXPECT_EQ(steps->called, 2) << "delayed calls outlive deactivation";
    steps->Invoke("Ping", 0.1f);
    Component::Destroy(obj);
    frames(10);
    EXPECT_EQ(w.scheduler().routineCount(), 0);
}

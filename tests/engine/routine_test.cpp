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

// Its coroutine steps write down the clock frame they ran on, so a test can check timing by
// comparing whole frame numbers instead of elapsed seconds.
struct Steps : Component {
    std::vector<std::pair<std::string, long long>> log;  // step, frame
    int called = 0;
    // Three steps split by a timed wait and a one-frame wait. Calling this only builds the
    // routine; the first entry is written once StartRoutine runs it, which is why a refused start
    // leaves the log empty.
    Routine Sequence(double wait) {
        log.emplace_back("first", world().clock().frame());
        co_await Wait(wait);
        log.emplace_back("second", world().clock().frame());
        co_await NextFrame();
        log.emplace_back("third", world().clock().frame());
    }
    // The token does two jobs. Its value counts the steps run, and the copy held as a parameter
    // lives in the coroutine frame, so use_count falls back to 1 only when that frame has been
    // freed.
    Routine Forever(std::shared_ptr<int> token) {
        for (;;) {
            ++*token;
            co_await Wait(0.1);
        }
    }
    void Ping() { ++called; }
};

struct RoutineTest : ::testing::Test {
    // Options takes the registry by pointer, so the registry is a function static that outlives
    // the world of each test. Registering Ping gives Invoke a name to look up.
    static World::Options withTypes() {
        static const Registry types = [] {
            Registry r;
            r.add<Steps>("TestSteps").method("Ping", &Steps::Ping);
            return r;
        }();
        World::Options o;
        o.registry = &types;
        return o;
    }
    World w{withTypes()};
    GameObject* obj = nullptr;
    Steps* steps = nullptr;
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
    // A new world per case puts the clock back at frame 0, so resumeFrame is an absolute frame. A
    // wait of 0.5 s at 50 fps ends exactly on frame 25 (25 x 0.02 s), while a wait of 0.0 still
    // suspends and resumes on frame 1.
    for (const Case& c : cases) {
        World world;
        auto* o = world.newEmptyScene("T").root().createChild("S");
        auto* s = o->AddComponent<Steps>();
        s->StartRoutine(s->Sequence(c.wait));
        ASSERT_EQ(s->log.size(), 1u) << "first step runs inside StartRoutine";
        EXPECT_EQ(s->log[0].second, 0);
        // The slowest case needs 38 frames (37 for the wait, one for NextFrame). The bound of 60
        // turns a routine that does not resume into a failed assertion instead of an endless loop.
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
    // Seven frames are 0.117 s: enough for the 0.1 s wait to end once, too short for the second
    // one at 0.2 s. The count therefore goes from 1 to exactly 2.
    frames(7);
    EXPECT_EQ(*token, 2) << "a disabled component's routine goes on";
    obj->SetActive(false);
    // Half a second would give a living routine about five more steps, so an unchanged count means
    // it was stopped and not merely between two waits.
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
    // Only the test's own pointer is left, so the frame that was suspended inside Wait has been
    // destroyed along with its parameter copy.
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    obj->SetActive(false);
    // An id of 0 means that no routine was started; the empty log below shows that not even the
    // first step ran.
    EXPECT_EQ(steps->StartRoutine(steps->Sequence(0.1)), 0u);
    EXPECT_TRUE(steps->log.empty());
}

namespace {
struct SelfStopper : Component {
    int after = 0;
    // The SetActive call asks for this coroutine to be stopped while its own code is on the stack.
    // Its frame must stay alive until the step suspends, or the increment right after would run on
    // freed memory.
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
    // At 60 fps, 59 frames are 0.983 s, just short of the delay, and the next one reaches 1.0 s.
    // Testing both sides pins the call to its frame.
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
    // The component goes with its object, so the check reads the world's scheduler instead of the
    // call counter.
    EXPECT_EQ(w.scheduler().routineCount(), 0);
}

namespace {
// A shared motion as stations write it: its own waits, awaited by a step table.
struct Awaiting : Component {
    std::vector<std::pair<std::string, long long>> log;  // step, frame
    // The component holds one reference and each routine that copies the token into a local holds
    // another, so a count of 1 means that none of those frames is left.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    Routine Motion(double seconds) {
        auto held = token;  // released when the motion's frame goes
        log.emplace_back("motion", world().clock().frame());
        co_await Wait(seconds);
        co_await NextFrame();
        log.emplace_back("motion end", world().clock().frame());
    }
    // Adds a second level of awaiting: Awaited waits for Twice, which waits for Motion, so a
    // resume or a stop has to pass through the whole chain.
    Routine Twice(double seconds) {
        co_await Motion(seconds);
        co_await Motion(seconds);
    }
    Routine Awaited(double seconds) {
        co_await Twice(seconds);
        log.emplace_back("after", world().clock().frame());
    }
    // The yardstick for Awaited: the same four waits in one coroutine, with no nested routine that
    // could cost an extra frame.
    Routine Inline(double seconds) {
        for (int i = 0; i < 2; ++i) {
            co_await Wait(seconds);
            co_await NextFrame();
        }
        log.emplace_back("after", world().clock().frame());
    }
    Routine Other(RoutineId id) {
        auto held = token;
        co_await WaitForRoutine(id);
        log.emplace_back("after", world().clock().frame());
    }
    // Throws after a suspension, so the exception comes up in a later frame's step and not inside
    // StartRoutine.
    Routine Failing() {
        co_await NextFrame();
        throw std::runtime_error("no cream");
    }
    Routine AwaitsFailing() {
        auto held = token;
        co_await Failing();
        log.emplace_back("after", world().clock().frame());
    }
};
}  // namespace

// An awaited routine owns its timing and ends on the very frame the same
// waits written inline end, whatever the frame rate.
TEST_F(RoutineTest, AwaitedRoutineEndsOnTheFrameOfTheSameWaitsInline) {
    for (double fps : {30.0, 60.0, 120.0})
        for (double seconds : {0.5, 0.61, 1.4, 0.0}) {
            SCOPED_TRACE(testing::Message() << fps << " Hz, " << seconds << " s");
            World world;
            GameObject* o = world.newEmptyScene("T").root().createChild("S");
            auto* awaited = o->AddComponent<Awaiting>();
            auto* inline_ = o->AddComponent<Awaiting>();
            // One frame passes first, so both routines start at a clock time other than zero and
            // waits must be counted from their start.
            world.frame(1 / fps);
            awaited->StartRoutine(awaited->Awaited(seconds));
            inline_->StartRoutine(inline_->Inline(seconds));
            ASSERT_EQ(awaited->log.size(), 1u) << "the motion's first step runs inside StartRoutine";
            // The longest case is 1.4 s twice at 120 Hz, 2 x (168 + 1) = 338 frames, which fits
            // below 400.
            for (int i = 0; i < 400 && inline_->log.empty(); ++i) world.frame(1 / fps);
            ASSERT_EQ(inline_->log.size(), 1u);
            // Extra frames let an awaited routine that lags behind still write its last entry. The
            // failure then shows as a wrong frame number below, not just as a short log.
            for (int i = 0; i < 3; ++i) world.frame(1 / fps);
            ASSERT_EQ(awaited->log.size(), 5u);
            EXPECT_EQ(awaited->log[2].first, "motion") << "the second motion starts in the step the first ends";
            EXPECT_EQ(awaited->log[2].second, awaited->log[1].second);
            EXPECT_EQ(awaited->log[4].second, inline_->log[0].second);
            EXPECT_EQ(awaited->token.use_count(), 1);
        }
}

// Stopping the awaiting routine, or deactivating its object, ends the awaited
// one with it; a routine waited for by id that is stopped, or whose object
// goes inactive or is destroyed, stops its waiter; one that ends lets it go on.
TEST_F(RoutineTest, RoutineAwaitingARoutineThatIsStoppedEndsCleanly) {
    enum class End { StopAwaiting, DeactivateAwaiting, StopAwaited, DeactivateAwaited, DestroyAwaited, Finish, Fail };
    for (End end : {End::StopAwaiting, End::DeactivateAwaiting, End::StopAwaited, End::DeactivateAwaited,
                    End::DestroyAwaited, End::Finish, End::Fail}) {
        SCOPED_TRACE(static_cast<int>(end));
        World world;
        GameObject* root = &world.newEmptyScene("T").root();
        GameObject* waiterObj = root->createChild("Waiter");
        GameObject* otherObj = root->createChild("Other");
        auto* waiter = waiterObj->AddComponent<Awaiting>();
        auto* other = otherObj->AddComponent<Awaiting>();
        const bool byId = end == End::StopAwaited || end == End::DeactivateAwaited || end == End::DestroyAwaited ||
                          end == End::Finish;
        RoutineId awaitedId = byId ? other->StartRoutine(other->Motion(0.5)) : 0;
        const RoutineId id = end == End::Fail ? waiter->StartRoutine(waiter->AwaitsFailing())
                             : byId           ? waiter->StartRoutine(waiter->Other(awaitedId))
                                              : waiter->StartRoutine(waiter->Awaited(0.5));
        EXPECT_GT(waiter->token.use_count(), 1);
        // One step of 0.1 s leaves the 0.5 s motion suspended halfway, so the stops below hit a
        // routine in the middle of a wait. In the Fail case NextFrame is already over, and the
        // exception is thrown during this frame.
        world.frame(0.1);
        switch (end) {
        case End::StopAwaiting: waiter->StopRoutine(id); break;
        case End::DeactivateAwaiting: waiterObj->SetActive(false); break;
        case End::StopAwaited: other->StopRoutine(awaitedId); break;
        case End::DeactivateAwaited: otherObj->SetActive(false); break;
        case End::DestroyAwaited: Component::Destroy(otherObj); break;
        case End::Finish: break;
        case End::Fail: break;
        }
        for (int i = 0; i < 120; ++i) world.frame(1.0 / 60);
        const bool goesOn = end == End::Finish;
        EXPECT_EQ(waiter->token.use_count(), 1) << "the awaiting frame and the awaited one are released";
        EXPECT_EQ(world.scheduler().routineCount(), 0);
        // Awaited logs its motion first, so a log with entries proves nothing; only a last entry
        // of "after" shows that the waiter passed its co_await.
        const bool wroteAfter = !waiter->log.empty() && waiter->log.back().first == "after";
        EXPECT_EQ(wroteAfter, goesOn);
    }
}

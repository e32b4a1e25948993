// The flour station in the batter scene: hold to sift, release to pause, the
// release (or press) on a full heap finishes it.
#include <gtest/gtest.h>

#include "batter_util.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/batter/StainerController.h"

using namespace batter;

namespace {
constexpr const char* kSieve = "MakeProcess/FlourStation/Sieve/Stainer";
constexpr const char* kInSieve = "MakeProcess/FlourStation/Sieve/Stainer/StainerFlour";
constexpr const char* kHeap = "MakeProcess/Bowl/BowlFlour";
constexpr const char* kIndi = "MakeProcess/FlourStation/Indi";

// Opens the scene with the flour station awake and ready to hold. The tests work out expected
// amounts from the time held: per second the heap gains 0.18, the sieve loses 0.19 and the bar
// gains 1/3.3.
struct Flour {
    Harness h{"BatterMake"};
    StainerController* st = nullptr;
    Counter done;
    float sieve0 = 0;

    explicit Flour(int fps = 60) {
        h.setFps(fps);
        st = station<StainerController>(h, kFlourStation);
        done.attach(st->OnComplete);
        // Read before any sifting, as later amounts in the sieve are measured down from this
        // start.
        sieve0 = scaleY(h, kInSieve);
        wake(h, kFlourStation, 0.5);
    }
    float heap() { return scaleY(h, kHeap); }
    float inSieve() { return scaleY(h, kInSieve); }
    float bar() const { return st->fillBar->fillAmount; }
    /// Holds the sieve for `seconds`; returns the time it was held, press frame included.
    double hold(double seconds, bool letGo = true) {
        // Time comes from the world's clock, since the press itself takes a frame and `seconds`
        // alone would be slightly short.
        const double t0 = h.world().time();
        h.press(kSieve);
        h.runFor(seconds);
        const double held = h.world().time() - t0;
        // With letGo false the sieve stays pressed, and the caller can read the values before a
        // release has any effect.
        if (letGo) h.release();
        return held;
    }
};
}  // namespace

TEST(BatterFlour, ReleasePausesAndKeepsEveryValue) {
    Flour f;
    ASSERT_TRUE(showing(f.h, "MakeProcess/FlourStation/UI/Bar"));
    ASSERT_TRUE(showing(f.h, kIndi));
    EXPECT_NEAR(f.h.find(kSieve)->transform().localScale().x, 0.51f, 1e-4f);

    const double held = f.hold(1);
    const float heap = f.heap(), sieve = f.inSieve(), bar = f.bar();
    // For one second held: heap about 0.18, sieve down by 0.19, bar about 0.30.
    EXPECT_NEAR(heap, 0.18 * held, 1e-4);
    EXPECT_NEAR(sieve, f.sieve0 - 0.19 * held, 1e-4);
    EXPECT_NEAR(bar, held / 3.3, 1e-4);
    EXPECT_TRUE(showing(f.h, kIndi));
    EXPECT_FALSE(f.st->flouring);
    EXPECT_FALSE(f.st->FlourPar->isEmitting());
    EXPECT_FALSE(f.st->StainerSound->isPlaying());

    f.h.runFor(2);
    EXPECT_NEAR(f.h.find(kSieve)->transform().localPosition().x, 0, 1e-5f) << "the sieve settles at x = 0";
    // Exact equality on purpose: a pause must not let the amounts creep even slightly in two
    // seconds.
    EXPECT_EQ(f.heap(), heap);
    EXPECT_EQ(f.inSieve(), sieve);
    EXPECT_EQ(f.bar(), bar);
    EXPECT_EQ(f.done.n, 0);

    const double more = f.hold(0.5);
    EXPECT_NEAR(f.heap(), heap + 0.18 * more, 1e-4) << "the next press resumes from there";
    EXPECT_GT(f.bar(), bar);
}

TEST(BatterFlour, NeverFinishesWhileHeldAndTheReleaseFinishesOnce) {
    Flour f;
    f.h.press(kSieve);
    f.h.runFor(8);
    EXPECT_EQ(f.done.n, 0);
    EXPECT_GE(f.heap(), StainerController::kFull);
    // The heap may overshoot by the growth of one frame, 0.18 / 60 = 0.003, because fullness is
    // noticed only after a step.
    EXPECT_LT(f.heap(), StainerController::kFull + 0.18f / 60 + 1e-4f) << "growth stops at full";
    EXPECT_TRUE(f.st->flouring) << "still held: the sieve shakes on";
    EXPECT_TRUE(f.st->FlourPar->isEmitting());

    // Taken while the sieve still has its collider. The finish removes it, so the later press goes
    // to this remembered point.
    const cb::Vec2 where = f.h.centreOf(kSieve);
    f.h.release();
    EXPECT_EQ(f.done.n, 1);
    EXPECT_EQ(f.h.find(kSieve)->GetComponent<cb::BoxCollider2D>(), nullptr);
    EXPECT_FALSE(showing(f.h, kIndi));
    EXPECT_EQ(f.h.services().vibration.requests, std::vector<int>{10});

    // A second press and release at the same spot must find nothing to finish.
    f.h.runFor(0.5);
    f.h.pressAt(where);
    f.h.releaseAt(where);
    EXPECT_EQ(f.done.n, 1);
}

TEST(BatterFlour, PressOnAFullHeapFinishesAtOnceAndItsReleaseDoesNotAgain) {
    Flour f;
    cb::Transform& heap = f.h.find(kHeap)->transform();
    // Fills the heap by hand, so the very first press finds it full without any sifting.
    heap.setLocalScale({1, StainerController::kFull, 1});
    f.h.press(kSieve);
    EXPECT_EQ(f.done.n, 1);
    EXPECT_FALSE(f.st->flouring);
    // The press has already finished the station. Its release is also a release on a full heap,
    // and must not count or buzz a second time.
    f.h.release();
    f.h.runFor(1);
    EXPECT_EQ(f.done.n, 1);
    EXPECT_EQ(f.h.services().vibration.requests, std::vector<int>{10});
    EXPECT_TRUE(showing(f.h, "MakeProcess/MixStation"));
}

// Growth added per frame instead of per second would give half as much at 30 fps as at 60. Held
// for 1.5 s, both rates must give a heap of about 0.27 and a bar of about 0.45.
TEST(BatterFlour, GrowsByTimeNotFrames) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        Flour f(fps);
        const double held = f.hold(1.5, false);
        EXPECT_NEAR(f.heap(), 0.18 * held, 1e-4);
        EXPECT_NEAR(f.inSieve(), f.sieve0 - 0.19 * held, 1e-4);
        EXPECT_NEAR(f.bar(), held / 3.3, 1e-4);
    }
}

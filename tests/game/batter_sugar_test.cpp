// The sugar station in the batter scene: one tap, one pour.
#include <gtest/gtest.h>

#include "batter_util.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/batter/SugarController.h"

using namespace batter;

namespace {
constexpr const char* kBox = "MakeProcess/SugarStation/SugarBox";
constexpr const char* kHeap = "MakeProcess/Bowl/BowlSugar";
}  // namespace

TEST(BatterSugar, OneTapPourWhoseStreamAndSoundStopTogether) {
    Harness h("BatterMake");
    auto* sugar = station<SugarController>(h, kSugarStation);
    Counter done;
    done.attach(sugar->OnComplete);
    wake(h, kSugarStation, 0.6);
    ASSERT_TRUE(sugar->_SugarBox->enabled());
    ASSERT_TRUE(showing(h, "MakeProcess/SugarStation/Indi"));

    const double tapped = h.world().time();
    h.tap(kBox);
    EXPECT_FALSE(sugar->_SugarBox->enabled());
    EXPECT_FALSE(showing(h, "MakeProcess/SugarStation/Indi"));

    // Sample every frame while tapping on: taps go nowhere, and the stream and the sound end in one frame.
    double streamEnd = -1, soundEnd = -1;
    bool poured = false;
    // Looks at the stream and the sound in the same instant. poured turns true once both have been
    // on together, so silence before the pour is not taken for its end. An end of -1 means not yet
    // seen, which lets only the first stop be recorded.
    auto sample = [&] {
        const bool emitting = sugar->SugarPar->isEmitting(), sounding = sugar->DropSound->isPlaying();
        poured = poured || (emitting && sounding);
        if (poured && !emitting && streamEnd < 0) {
            streamEnd = h.world().time();
            EXPECT_NEAR(scaleY(h, kHeap), 1.0f, 1e-4f) << "the heap is full before the stream stops";
        }
        if (poured && !sounding && soundEnd < 0) soundEnd = h.world().time();
    };
    // Press and release are separate calls, not one tap, so that a sample can be taken after each.
    while (done.n == 0 && h.world().time() - tapped < 6) {
        // Looked up anew each turn, so the press still lands on the box if it has moved.
        const cb::Vec2 at = h.centreOf(kBox);
        h.pressAt(at);
        sample();
        h.releaseAt(at);
        sample();
    }
    ASSERT_TRUE(poured);
    // Exact equality works because a common stop gives both the same clock reading within one
    // sample.
    EXPECT_EQ(streamEnd, soundEnd);
    EXPECT_EQ(done.n, 1);
    EXPECT_NEAR(h.world().time() - tapped, 3.8, 2.5 / 60) << "tap to completion";
    EXPECT_FALSE(sugar->_SugarBox->enabled());
    // A further second lets a late second completion show itself.
    h.runFor(1);
    EXPECT_EQ(done.n, 1);
    EXPECT_EQ(h.services().vibration.requests, std::vector<int>{10});
}

// The mixing station in the batter scene: choose a tool, hold it in the bowl;
// the release that finds the batter's last frame sends the bowl away.
#include <gtest/gtest.h>

#include "batter_util.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/batter/MixerWiskController.h"

using namespace batter;

namespace {
constexpr const char* kMixer = "MakeProcess/MixStation/Mixer";
constexpr const char* kWisk = "MakeProcess/MixStation/Wisk";
constexpr const char* kIndi = "MakeProcess/MixStation/Indi";

// Opens the mixing station with a tool already chosen. The waits let the station wake before the
// tap and the tool arrive before a test presses it.
struct Mix {
    Harness h{"BatterMake"};
    MixerWiskController* mx = nullptr;
    Counter done;

    explicit Mix(const char* button = "MakeProcess/MixStation/ToolButtons/MixerBtn") {
        mx = station<MixerWiskController>(h, kMixStation);
        done.attach(mx->OnComplete);
        wake(h, kMixStation, 0.2);
        h.tap(button);
        h.runFor(0.5);
    }
    // Valid only after a tool has been chosen: a name other than "Mixer", even an empty one, gives
    // the whisk's path.
    const char* tool() const { return mx->ToolName == "Mixer" ? kMixer : kWisk; }
    int frame() const { return mx->Batter->frame(); }
    float bar() const { return mx->fillbar->fillAmount; }
    std::string sprite() const { return mx->BatterSp->spriteName(); }
};
}  // namespace

TEST(BatterMix, ChoosingAToolBringsItInAndHidesTheOther) {
    struct Case { const char* button; const char* name; const char* chosen; const char* other; };
    const Case cases[] = {{"MakeProcess/MixStation/ToolButtons/MixerBtn", "Mixer", kMixer, kWisk},
                          {"MakeProcess/MixStation/ToolButtons/WiskBtn", "Wisk", kWisk, kMixer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mix m(c.button);
        EXPECT_EQ(m.mx->ToolName, c.name);
        EXPECT_TRUE(showing(m.h, kIndi));
        // Both colliders are switched on whichever tool was chosen. The other tool is kept out of
        // play by being hidden.
        EXPECT_TRUE(m.mx->MixerCol->enabled() && m.mx->WiskCol->enabled());
        EXPECT_FALSE(showing(m.h, "MakeProcess/MixStation/ToolButtons"));
        EXPECT_FALSE(showing(m.h, c.other));
        EXPECT_TRUE(showing(m.h, "MakeProcess/MixStation/UI/Bar"));
        const cb::Vec3 place = m.mx->ToolName == "Mixer" ? m.mx->Blender_Pos : m.mx->Whisk_Pos;
        EXPECT_NEAR(m.h.find(c.chosen)->transform().localPosition().y, place.y, 1e-4f);
    }
}

TEST(BatterMix, ProgressSurvivesPausesAndTheBuzzEndsWithTheRelease) {
    Mix m;
    m.h.press(m.tool());
    m.h.runFor(1.5);
    // 1.5 s at 60 fps is 90 frames, and the press frame makes 91.
    EXPECT_EQ(m.h.services().vibration.requests.size(), 91u) << "one 8 ms pulse a frame while held";
    EXPECT_TRUE(m.mx->MixerSound->isPlaying());
    EXPECT_TRUE(showing(m.h, "MakeProcess/MixStation/Mixer/Running"));
    m.h.release();
    // Values are taken right after the release, to be compared again two seconds later.
    const size_t pulses = m.h.services().vibration.requests.size();
    const int frame = m.frame();
    const float bar = m.bar();
    EXPECT_GT(frame, 0);
    EXPECT_GT(bar, 0.3f);

    m.h.runFor(2);
    // One pulse more is allowed around the release. A buzz that ran on would add about 120 in
    // these two seconds.
    EXPECT_LE(m.h.services().vibration.requests.size(), pulses + 1);
    // The count of 8 ms pulses equals the count of all requests, so no other length slipped in.
    EXPECT_EQ(vibrations(m.h, 8), static_cast<int>(m.h.services().vibration.requests.size()));
    EXPECT_EQ(m.frame(), frame);
    EXPECT_EQ(m.bar(), bar);
    EXPECT_TRUE(showing(m.h, kIndi));
    EXPECT_FALSE(m.mx->MixerSound->isPlaying());
    EXPECT_FALSE(showing(m.h, "MakeProcess/MixStation/Mixer/Running"));
    const cb::Transform& t = m.h.find(kMixer)->transform();
    // The shaking moves and turns the tool, so the release has to restore both its place and its
    // angle, or the next hold would start off centre.
    EXPECT_NEAR(t.localPosition().x, m.mx->Blender_Pos.x, 1e-4f) << "back at its working place";
    EXPECT_EQ(t.localEulerAngles().z, 0);

    m.h.press(m.tool());
    m.h.runFor(0.5);
    m.h.release();
    // Frame and bar go on from where they stopped. Progress is kept by the station, not by a
    // single hold.
    EXPECT_GT(m.frame(), frame);
    EXPECT_GT(m.bar(), bar);
    EXPECT_EQ(m.done.n, 0);
}

TEST(BatterMix, ReadyOnlyAtAReleaseOnTheLastFrame) {
    Mix m;
    m.h.press(m.tool());
    // Long enough to reach the last frame and then go on holding.
    m.h.runFor(8);
    EXPECT_EQ(m.sprite(), MixerWiskController::kReadySprite);
    EXPECT_EQ(m.bar(), 1.0f);
    EXPECT_EQ(m.done.n, 0) << "holding on past the last frame changes nothing";
    // The bowl still stands at x = 0. It leaves on the release, not on reaching the last frame.
    EXPECT_EQ(m.h.find("MakeProcess/Bowl")->transform().localPosition().x, 0);

    m.h.release();
    EXPECT_FALSE(showing(m.h, "MakeProcess/MixStation/UI/Bar"));
    // Both colliders go off at once, so no new press can start mixing while the bowl moves away.
    EXPECT_FALSE(m.mx->MixerCol->enabled() || m.mx->WiskCol->enabled());
    // 0.93 s, then 1.03 s in all, bracket the one second wait. The bowl has reached x = 10 by
    // then.
    m.h.runFor(0.93);
    EXPECT_EQ(m.done.n, 0);
    m.h.runFor(0.1);
    EXPECT_EQ(m.done.n, 1) << "OnComplete 1 s after the ready release";
    EXPECT_NEAR(m.h.find("MakeProcess/Bowl")->transform().localPosition().x, 10, 1e-4f);
    m.h.runFor(2);
    EXPECT_EQ(m.done.n, 1);
}

// The bar is only a display; the batter's frame alone decides. A full bar on frame 5 isn't ready,
// and an empty bar on frame 16 is.
TEST(BatterMix, BarAndReadinessAreIndependent) {
    struct Case { const char* what; float bar; int frame; bool ready; };
    const Case cases[] = {
        {"full bar, batter not mixed", 1.0f, 5, false},
        {"empty bar, batter mixed", 0.0f, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mix m;
        m.mx->fillbar->fillAmount = c.bar;
        m.mx->Batter->setFrame(c.frame);
        // A short tap is enough, since the release is the moment at which the frame is judged.
        m.h.tap(m.tool());
        m.h.runFor(1.2);
        EXPECT_EQ(m.done.n, c.ready ? 1 : 0);
        // If the batter isn't ready, the hint returns to ask for more mixing; once ready, it stays
        // away.
        EXPECT_EQ(showing(m.h, kIndi), !c.ready);
    }
}

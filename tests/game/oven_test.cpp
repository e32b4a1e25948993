// The oven in its real scene: door before tin, one bake of 8.51 s, the buzz and
// the fan stopping with the oven, the door drawn over the tin only inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/RecordingServices.h"
#include "game/flow/LevelMenager.h"
#include "game/oven/OvenBake.h"
#include "game/audio/Sound_Effect.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/TweenManager.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

namespace {
constexpr const char* kStation = "OvenStation";
constexpr const char* kDoor = "OvenStation/Oven/Door";
constexpr const char* kMold = "OvenStation/CakeMold";

// The recorder keeps every call since the start, so a test takes this count twice and compares the
// difference.
int vibrations(Harness& h) { return static_cast<int>(h.services().vibration.calls.size()); }
}  // namespace

// The order is enforced through colliders. The door's comes on by itself between 0.2 and 0.7 s;
// opening the door turns it off, which is why it opens once, and turns on the tin's collider and
// hint.
TEST(Oven, TinWaitsForTheDoorAndTheDoorOpensOnce) {
    Harness h("OvenBake");
    auto* oven = h.get<OvenBake>(kStation);
    h.runFor(0.2);
    h.tap(kMold);
    EXPECT_FALSE(oven->_CakeMold->enabled()) << "the tin is not tappable before the door opens";
    EXPECT_FALSE(oven->MoldIndi->activeInHierarchy());
    h.runFor(0.5);
    ASSERT_TRUE(oven->_OvenDoor->enabled());
    h.tap(kDoor);
    EXPECT_EQ(oven->OvenDoor->sprite, oven->Open);
    EXPECT_FALSE(oven->_OvenDoor->enabled());
    EXPECT_TRUE(oven->_CakeMold->enabled());
    EXPECT_TRUE(oven->MoldIndi->activeInHierarchy());
}

TEST(Oven, DoorSoundPlaysEvenFromADoorThatIsNotClosed) {
    Harness h("OvenBake");
    auto* oven = h.get<OvenBake>(kStation);
    h.runFor(1);
    oven->OvenDoor->sprite = oven->On;
    // Called directly, without a tap, because the sprite has been forced to a state that is not
    // closed. The sound must not depend on the sprite swap.
    oven->OvenDoorOpen();
    EXPECT_EQ(oven->OvenDoor->sprite, oven->On) << "only a closed door swaps to open";
    EXPECT_TRUE(oven->OpenDoorSound->isPlaying());
}

TEST(Oven, BakeTakes851SecondsAndStopsBuzzAndFanWithTheOven) {
    Harness h("OvenBake");
    crossScene(h.world()).AfterBakeScene = "3.CaramelCreamCake";
    auto* oven = h.get<OvenBake>(kStation);
    std::string handedTo;
    double loadedAt = -1;
    h.world().onSceneLoaded([&](const std::string& s) {
        // Only the first arrival at the loading scene is recorded. The next scene's name is read
        // at that very moment, since it is what the loading scene is handed.
        if (s == "LoadingScene" && loadedAt < 0) {
            loadedAt = h.world().time();
            handedTo = crossScene(h.world()).LoadScene;
        }
    });
    h.runFor(0.6);
    h.tap(kDoor);
    h.runFrames(1);
    // Start of all the timings below. They allow 1.5 / 60 s, one and a half frames, because an
    // event can only be seen on a frame.
    const double tapped = h.world().time();
    h.tap(kMold);
    EXPECT_FALSE(oven->_CakeMold->enabled()) << "a second tin tap cannot restart the bake";

    // Inside the oven the door covers the tin.
    h.runFor(1.0);
    EXPECT_EQ(oven->OvenDoor->sortingOrder(), 50);
    const int tinOrder = oven->OldCake->sortingOrder();
    // The tin lies between 30, the order of the door when it opens again, and 50, the order of the
    // closed door.
    EXPECT_GT(tinOrder, 30);
    EXPECT_LT(tinOrder, 50);

    // Working: one 8 ms pulse per frame, and the sound player's oven hum.
    h.runFor(1.0);
    auto* fx = h.get<Sound_Effect>("Sound_Manager");
    ASSERT_TRUE(fx->runningSound() && fx->runningSound()->isPlaying());
    EXPECT_EQ(fx->runningSound()->clip->name, "oven_hum");
    const int before = vibrations(h);
    h.runFrames(10);
    EXPECT_EQ(vibrations(h) - before, 10);
    EXPECT_EQ(h.services().vibration.calls.back(), "vibrate:8");

    // Step 5 comes 1.5 + 0.3 + 1.2 + 4 s after the tap: the fan stops where it
    // stands and the buzz ends within a frame.
    ASSERT_TRUE(h.runUntil([&] { return oven->StopVibrate; }, 6));
    EXPECT_NEAR(h.world().time() - tapped, 7.0, 1.5 / 60);
    const float fanAngle = oven->Fan->transform().localEulerAngles().z;
    h.runFrames(1);
    // Counted one frame after the stop, so a last pulse already on its way does not spoil the
    // comparison.
    const int atStop = vibrations(h);
    h.runFor(0.3);
    EXPECT_EQ(vibrations(h), atStop);
    EXPECT_EQ(oven->Fan->transform().localEulerAngles().z, fanAngle) << "the fan is killed, not completed";
    EXPECT_FALSE(h.world().tweens().isTweening(oven->Fan->transform()));
    EXPECT_FALSE(oven->Temp->activeInHierarchy());
    EXPECT_FALSE(fx->runningSound()->isPlaying()) << "the hum stops with the oven";
    // The cast is to a reference, so it throws and fails the test if the harness ever uses another
    // audio backend.
    const auto& played = dynamic_cast<cb::SilentAudio&>(h.world().audio()).played();
    EXPECT_NE(std::find(played.begin(), played.end(), "oven_ding"), played.end());
    EXPECT_TRUE(fx->Voice_Banner->activeSelf()) << "the baked cake is praised";

    ASSERT_TRUE(h.runUntil([&] { return loadedAt >= 0; }, 3));
    // The load follows 8.51 - 7.0 = 1.51 s after the oven stops, well inside the 3 s allowed.
    EXPECT_NEAR(loadedAt - tapped, 8.51, 1.5 / 60);
    EXPECT_EQ(handedTo, "3.CaramelCreamCake");
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
}

TEST(Oven, DoorIsBehindTheTinOnceItComesOut) {
    Harness h("OvenBake");
    auto* oven = h.get<OvenBake>(kStation);
    h.runFor(0.6);
    h.tap(kDoor);
    h.runFrames(1);
    h.tap(kMold);
    h.runFor(1);
    EXPECT_EQ(oven->OvenDoor->sortingOrder(), 50) << "shut in front of the tin";
    // This brings the time since the tap to 7.8 s: past the opening at 7.6 s, yet before the scene
    // is left at 8.51 s, so the oven pointer can still be read.
    h.runFor(6.8);  // the door opens again 7.6 s after the tap
    EXPECT_EQ(oven->OvenDoor->sortingOrder(), 30);
    EXPECT_EQ(oven->OvenDoor->sprite, oven->Open);
}

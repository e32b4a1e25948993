// Every station's hint shows the gesture the station takes: the autoplay
// tables know each target's gesture, the scenes say which one their hint shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "game/helpers/GestureHint.h"
#include "support/Harness.h"

namespace {
// Opens each scene, parses its autoplay rules and compares the word for each rule's action with
// the Gesture of the hint found under the rule's object. No frames are run, so the hints are
// checked as loaded.
const char* gestureOf(AutoPlayer::Rule::Action a) {
    switch (a) {
        case AutoPlayer::Rule::Action::Tap: return "tap";
        case AutoPlayer::Rule::Action::Hold:
        case AutoPlayer::Rule::Action::HoldAt: return "hold";
        case AutoPlayer::Rule::Action::Drag: return "drag";
    }
    // No station's hint should carry this word, so an action missing from the switch fails the
    // comparison instead of passing as a tap.
    return "?";
}
}  // namespace

TEST(HintGestures, EveryHintShowsTheGestureItsStationTakes) {
    int holds = 0, drags = 0;
    cb::Assets assets;
    for (const std::string& scene : assets.sceneNames()) {
        SCOPED_TRACE(scene);
        // The harness starts directly in the scene, so no earlier station has to be played.
        Harness h(scene);
        std::vector<AutoPlayer::Rule> rules;
        std::string error;
        ASSERT_TRUE(AutoPlayer::parseRules(h.world().activeScene()->autoplay(), rules, error)) << error;
        for (const AutoPlayer::Rule& r : rules) {
            SCOPED_TRACE(r.when);
            cb::GameObject* when = h.world().find(r.when);
            ASSERT_NE(when, nullptr);
            const std::string want = gestureOf(r.action);
            auto* hint = when->GetComponentInChildren<GestureHint>(true);
            // A tap station may go without a hint, but a hint it does have must say tap. Holds and
            // drags must have one.
            if (want == "tap") {
                if (hint) {
                    EXPECT_EQ(hint->Gesture, "tap");
                }
                continue;
            }
            ASSERT_NE(hint, nullptr) << "a " << want << " needs a hint that shows it";
            EXPECT_EQ(hint->Gesture, want);
            if (want == "hold") {
                ++holds;
                EXPECT_GT(hint->HoldSeconds, 0.5f);
            } else {
                ++drags;
                // The path's last point is measured from the origin, so it must lie more than 1
                // away.
                ASSERT_FALSE(hint->Path.empty()); EXPECT_GT(hint->Path.back().xy().length(), 1.0f) << "the hand travels from the tool to where it goes";
            }
        }
    }
    // These minimums keep the test from passing when few or no rules were read.
    EXPECT_GE(holds, 6);
    EXPECT_GE(drags, 2);
}

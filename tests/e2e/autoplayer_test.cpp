// The autoplay player presses what a child can see: a target partly under a
// banner is pressed where it shows; one hidden entirely is reported by name.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "engine/scene/Component.h"
#include "support/Harness.h"

namespace {
struct PressCount : cb::Component {
    int presses = 0;
    void OnPointerDown() override { ++presses; }
};

// A tin of 4 x 2 units at the bottom of a size-5 camera, a hint over it, and a
// banner of 980 x 118 px (on a 1920 x 1080 canvas) along the bottom edge.
std::string scene(float tinY) {
    return R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
        {"name": "Tin", "position": [0, )" +
           std::to_string(tinY) + R"(, 0], "components": [{"type": "BoxCollider2D", "size": [4, 2]}]},
        {"name": "Hint"},
        {"name": "Ads", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1920, 1080]}],
         "children": [{"name": "Banner", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "sizeDelta": [980, 118]},
            {"type": "Image"}]}]}],
      "autoplay": {"rules": [{"when": "Hint", "tap": "Tin"}]}})";
}
}  // namespace

TEST(AutoPlayerCover, PressesTheVisiblePartOrNamesWhatHidesTheTarget) {
    struct Case {
        float tinY;
        bool pressed;
    };
    // Banner top: 118 px of 1080 = 1.09 units above the bottom edge (-5).
    for (const Case c : {Case{-4.2f, true}, Case{-4.5f, false}}) {
        SCOPED_TRACE(c.tinY);
        Harness h = Harness::fromJson(scene(c.tinY));
        auto* count = h.find("Tin")->AddComponent<PressCount>();
        if (!c.pressed) h.find("Tin")->transform().setLocalScale({0.2f, 0.2f, 1});  // all of it under the banner
        AutoPlayer p;
        p.stuckAfter = 5;
        while (!p.stuck() && count->presses == 0 && h.world().time() < 10) {
            p.beforeFrame(h.world());
            h.runFrames(1);
        }
        EXPECT_EQ(count->presses > 0, c.pressed);
        if (!c.pressed) {
            ASSERT_TRUE(p.stuck());
            EXPECT_NE(p.stuckReason().find("Tin is covered by Ads/Banner"), std::string::npos) << p.stuckReason();
        }
    }
}

// Easy taps (assist mode): a child who can only tap finishes every cake, by
// tapping where the hand shows; without it the same child is stuck at the
// first hold. Its touch areas on the smallest tablet are at least 12 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ProgressKeys.h"
#include "game/assist/AssistMode.h"
#include "game/corner/PlayTime.h"
#include "support/Harness.h"

namespace {

struct TapRun {
    bool finished = false;
    std::string stuck;
    int cakes = 0;
    int longestPress = 0;  // frames the player's finger stayed down, at most
};

TapRun tapsOnly(bool assist) {
    TapRun r;
    Harness h("Splash");
    h.services().store.SetInt(game::keys::kAssistMode, assist ? 1 : 0);
    game::applyAssistMode(h.world());
    AutoPlayer player(6, AutoPlayer::Follow::Taps);
    int down = 0;
    while (!player.finished() && !player.stuck() && h.world().time() < 6 * 900) {
        player.beforeFrame(h.world());
        h.runFrames(1);
        down = player.fingerIsDown() ? down + 1 : 0;
        r.longestPress = std::max(r.longestPress, down);
    }
    r.finished = player.finished();
    r.cakes = player.cakesDone();
    if (player.stuck()) r.stuck = player.stuckReason();
    return r;
}

}  // namespace

TEST(EasyTaps, SingleTapsFinishEveryCakeOnlyWithEasyTapsOn) {
    const TapRun on = tapsOnly(true);
    EXPECT_TRUE(on.finished) << on.stuck;
    EXPECT_EQ(on.cakes, 6);
    EXPECT_LE(on.longestPress, 1) << "the player lifts every finger on the next frame";

    const TapRun off = tapsOnly(false);
    EXPECT_FALSE(off.finished);
    EXPECT_EQ(off.cakes, 0);
    EXPECT_NE(off.stuck.find("1.CaramelMaking"), std::string::npos) << off.stuck;
    EXPECT_NE(off.stuck.find("(hold)"), std::string::npos) << "stuck at the first hold: " << off.stuck;
}

// Walks out from a target's centre until a press there no longer goes to it
// (with `grown`, as assist mode takes presses). Blocked: another target's
// area or the screen's edge ended it, not the target's own.
float reachAlong(Harness& h, cb::GameObject& target, cb::Vec2 centre, cb::Vec2 dir, bool grown, bool& blocked) {
    blocked = false;
    float d = 0;
    for (; d < 400; d += 1) {
        const cb::Vec2 p = centre + dir * d;
        if (p.x < 0 || p.y < 0 || p.x > h.world().screenWidth || p.y > h.world().screenHeight) {
            blocked = true;
            break;
        }
        cb::GameObject* got = h.world().pointer().pick(p);
        if (!got && grown) got = h.world().pointer().pickNear(p);
        if (got == &target) continue;
        blocked = got != nullptr;
        return d;
    }
    blocked = true;  // larger than anything a finger misses
    return d;
}

TEST(EasyTaps, TouchAreasOnTheSmallestTabletAreAtLeastTwelveMillimetres) {
    // A 7-inch tablet: 1024x600 at 170 dpi; 12 mm is 80 pixels there.
    constexpr float kDpi = 170;
    const float twelveMm = 12.0f / 25.4f * kDpi;
    int measured = 0;
    for (const std::string& scene : cb::Assets().sceneNames()) {
        if (scene == game::kSleepyScene || scene == game::kRestScene) continue;
        SCOPED_TRACE(scene);
        Harness h(scene, cb::test::HarnessOptions{.screenWidth = 1024, .screenHeight = 600});
        h.services().device.dotsPerInch = kDpi;
        h.services().store.SetInt(game::keys::kAssistMode, 1);
        game::applyAssistMode(h.world());
        h.runFor(4);  // the stations' entries are in
        std::vector<cb::GameObject*> targets;
        std::vector<float> spans;
        std::function<void(cb::GameObject&)> walk = [&](cb::GameObject& o) {
            if (!o.activeSelf()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<cb::PointerTarget*>(c.get()); t && c->enabled() && t->pressable() &&
                                                                          !t->backgroundLayer() && t->screenSpan(h.world()) > 0) {
                    targets.push_back(&o);
                    spans.push_back(t->screenSpan(h.world()));
                    break;
                }
            for (auto& ch : o.children()) walk(*ch);
        };
        walk(h.world().activeScene()->root());
        for (size_t i = 0; i < targets.size(); ++i) {
            cb::Vec2 c;
            if (!AutoPlayer::centreOf(h.world(), *targets[i], c)) continue;
            if (h.world().pointer().pick(c) != targets[i]) continue;  // under something else now
            SCOPED_TRACE(targets[i]->path());
            for (cb::Vec2 dir : {cb::Vec2{1, 0}, cb::Vec2{0, 1}}) {
                bool blockedA = false, blockedB = false, ownA = false, ownB = false;
                const float own = reachAlong(h, *targets[i], c, dir, false, ownA) +
                                  reachAlong(h, *targets[i], c, dir * -1.0f, false, ownB);
                const float grown = reachAlong(h, *targets[i], c, dir, true, blockedA) +
                                    reachAlong(h, *targets[i], c, dir * -1.0f, true, blockedB);
                if (blockedA || blockedB) continue;  // a neighbour's area or the edge meets it: fair
                ++measured;
                // Every side grows by 6 mm, or a quarter of the target's smaller side if more.
                const float margin = std::max(game::assistReachPixels(h.world()), 0.25f * spans[i]);
                EXPECT_GE(grown, twelveMm - 2) << "across " << grown << " px";
                EXPECT_GE(grown, own + 2 * margin - 6) << "its own area is " << own << " px across";
                EXPECT_GE(grown, 1.5f * std::min(own, spans[i]) - 6);
            }
        }
    }
    EXPECT_GT(measured, 20);
}

// The room's things answer taps: every station scene shows its kitchen's
// props, a tap plays the prop's motion and sound and leaves it exactly where
// the scene put it, a station's target over a prop keeps its press, and a
// cake played with the child tapping the room all along ends as any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/LevelMenager.h"
#include "game/helpers/PropWiggle.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

namespace {

void propsUnder(cb::GameObject& g, std::vector<PropWiggle*>& out) {
    if (!g.activeInHierarchy()) return;
    if (auto* p = g.GetComponent<PropWiggle>()) out.push_back(p);
    for (int i = 0; i < g.childCount(); ++i) propsUnder(*g.child(i), out);
}

std::vector<PropWiggle*> shownProps(Harness& h) {
    std::vector<PropWiggle*> out;
    propsUnder(h.world().activeScene()->root(), out);
    return out;
}

// Where a finger lands on the prop: the middle of its picture.
cb::Vec2 onProp(PropWiggle& p) {
    const cb::Vec3 at = p.gameObject().GetComponentInChildren<cb::SpriteRenderer>()->transform().position();
    return {at.x, at.y};
}

struct Pose {
    cb::Vec3 pos, euler, scale;
    bool operator==(const Pose&) const = default;
};
Pose poseOf(const cb::GameObject& g) {
    const cb::Transform& t = g.transform();
    return {t.localPosition(), t.localEulerAngles(), t.localScale()};
}

const std::vector<std::string>& played(Harness& h) {
    return dynamic_cast<cb::SilentAudio&>(h.world().audio()).played();
}

}  // namespace

TEST(KitchenProps, EveryStationSceneShowsItsKitchensProps) {
    struct Case {
        std::string scene, afterBake, shown, hidden;
    };
    const Case cases[] = {
        {"1.CaramelMaking", "", "KitchenProps", ""},
        {"2.CaramelCone", "", "KitchenProps", ""},
        {"3.CaramelCreamCake", "", "KitchenProps", ""},
        {"4.CreamDecor", "", "KitchenPropsAlt", ""},
        {"1.StrawberryCut", "", "KitchenProps", ""},
        {"2.StrawberryBlend", "", "KitchenProps", ""},
        {"3.StrawberryDecor", "", "KitchenPropsAlt", ""},
        {"1.Dollpondant", "", "KitchenPropsAlt", ""},
        {"2.DollCakeCream", "", "KitchenPropsAlt", ""},
        {"3.BlueDollDressShape", "", "KitchenPropsAlt", ""},
        {"4.PinkDollDecor", "", "KitchenPropsAlt", ""},
        {"5.YellowDollDecor", "", "KitchenProps", ""},
        {"6.BlueDollDecor", "", "KitchenProps", ""},
        {"5.Yellow2DollDecor", "", "KitchenPropsAlt", ""},
        // The shared scenes wear the kitchen of the cake being made.
        {"BatterMake", "3.CaramelCreamCake", "KitchenProps", "KitchenPropsAlt"},
        {"BatterMake", "3.StrawberryDecor", "KitchenProps", "KitchenPropsAlt"},
        {"BatterMake", "2.DollCakeCream", "KitchenPropsAlt", "KitchenProps"},
        {"OvenBake", "3.CaramelCreamCake", "KitchenProps", "KitchenPropsAlt"},
        {"OvenBake", "2.DollCakeCream", "KitchenPropsAlt", "KitchenProps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " after " + c.afterBake);
        Harness h(c.scene, handedOver([&](game::CrossScene& s) { s.AfterBakeScene = c.afterBake; }));
        h.runFrames(2);
        const std::vector<PropWiggle*> props = shownProps(h);
        EXPECT_GE(props.size(), 6u);
        for (PropWiggle* p : props)
            EXPECT_EQ(p->gameObject().parent()->name(), c.shown) << p->gameObject().path();
        if (!c.hidden.empty()) {
            EXPECT_TRUE(h.exists("Background/" + c.hidden)) << "both kitchens are placed";
        }
    }
}

TEST(KitchenProps, ATapPlaysTheMotionAndSoundAndEndsExactlyAtRest) {
    struct Case {
        std::string scene, prop, sound;
        PropWiggle::Kind kind;
        int screenW = 1920, screenH = 1080;
    };
    const Case cases[] = {
        {"BatterMake", "Background/KitchenProps/Plant", "whoosh", PropWiggle::Kind::Wiggle},
        {"1.Dollpondant", "Background/KitchenPropsAlt/Window", "knock", PropWiggle::Kind::Wiggle},
        {"BatterMake", "Background/KitchenProps/PinkJar", "pop", PropWiggle::Kind::Bounce},
        {"1.Dollpondant", "Background/KitchenPropsAlt/CakeDome", "ball_bounce", PropWiggle::Kind::Bounce},
        // The bunting hangs high: it shows on the taller 4:3 screen.
        {"1.Dollpondant", "Background/KitchenPropsAlt/Flag3", "ribbon", PropWiggle::Kind::Swing, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        Harness h(c.scene, {.screenWidth = c.screenW, .screenHeight = c.screenH});
        h.runFor(0.5);
        auto* prop = h.get<PropWiggle>(c.prop);
        ASSERT_EQ(prop->kind, c.kind);
        const Pose rest = poseOf(prop->gameObject());
        const std::vector<std::string> keys = h.services().store.keys();

        h.pressAt(onProp(*prop));
        ASSERT_EQ(h.world().pointer().pressed(), &prop->gameObject());
        ASSERT_FALSE(played(h).empty());
        EXPECT_EQ(played(h).back(), c.sound);
        h.release();
        // How far it moves in one frame on its own, and that it moves as its kind says.
        float turnStep = 0, riseStep = 0;
        bool turned = false, rose = false, squashed = false;
        Pose last = poseOf(prop->gameObject());
        while (prop->moving()) {
            h.runFrames(1);
            const Pose now = poseOf(prop->gameObject());
            turnStep = std::max(turnStep, std::fabs(now.euler.z - last.euler.z));
            riseStep = std::max(riseStep, std::fabs(now.pos.y - last.pos.y));
            turned |= now.euler.z != rest.euler.z;
            rose |= now.pos.y > rest.pos.y;
            squashed |= now.scale.x != rest.scale.x;
            last = now;
        }
        EXPECT_EQ(turned, c.kind != PropWiggle::Kind::Bounce);
        EXPECT_EQ(rose, c.kind == PropWiggle::Kind::Bounce);
        EXPECT_EQ(squashed, c.kind == PropWiggle::Kind::Bounce);
        EXPECT_EQ(poseOf(prop->gameObject()), rest);

        // Tapped again and again while it moves, it starts over from where it
        // stands, never much faster than it moves anyway, and still ends exactly at rest.
        h.pressAt(onProp(*prop));
        h.release();
        for (int i = 0; i < 5; ++i) {
            h.runFor(0.05 + 0.04 * i);
            const Pose before = poseOf(prop->gameObject());
            h.pressAt(onProp(*prop));
            const Pose after = poseOf(prop->gameObject());
            EXPECT_LE(std::fabs(after.euler.z - before.euler.z), turnStep * 1.5f + 1e-4f) << "retap " << i;
            EXPECT_LE(std::fabs(after.pos.y - before.pos.y), riseStep * 1.5f + 1e-4f) << "retap " << i;
            h.release();
        }
        EXPECT_TRUE(h.runUntil([&] { return !prop->moving(); }, 3));
        EXPECT_EQ(poseOf(prop->gameObject()), rest);
        EXPECT_EQ(h.services().store.keys(), keys) << "a prop writes nothing";
    }
}

TEST(KitchenProps, AStationTargetOverAPropKeepsItsPressAndItsDrag) {
    struct Case {
        std::string scene, target;
    };
    // Station targets that stand in front of a prop once they take presses.
    const Case cases[] = {
        {"2.CaramelCone", "ConeStation/BowlStage/Bowl"},
        {"OvenBake", "OvenStation/Oven/Door"},
        {"3.CaramelCreamCake", "Knife"},
        {"2.DollCakeCream", "Knife"},
        {"3.BlueDollDressShape", "DressStation/Pin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + " " + c.target);
        Harness h(c.scene);
        // A tool its station lifts out of its group exists only from then on.
        ASSERT_TRUE(h.runUntil([&] { return h.exists(c.target); }, 15));
        cb::GameObject* target = h.find(c.target);
        auto* col = target->GetComponent<cb::Collider2D>();
        ASSERT_TRUE(h.runUntil([&] { return col->enabled() && target->activeInHierarchy(); }, 15));
        h.runFor(0.2);
        const cb::Vec3 centre = target->transform().transformPoint(cb::Vec3(col->offset, 0));
        const cb::Vec2 at{centre.x, centre.y};
        cb::PointerRouter& router = h.world().pointer();
        ASSERT_NE(router.pickBackground(h.toScreen(at)), nullptr) << "a prop lies under the target";

        h.pressAt(at);
        EXPECT_EQ(router.pressed(), target);
        // A drag from there across the room stays the target's.
        for (PropWiggle* p : shownProps(h)) {
            h.dragTo(onProp(*p));
            if (router.pressed() != target) break;
        }
        EXPECT_EQ(router.pressed(), target);
        for (PropWiggle* p : shownProps(h)) EXPECT_FALSE(p->moving()) << p->gameObject().path();
        h.release();
    }
}

// The strawberry cake from launch to Next, with another finger tapping a
// prop of the room whenever the player's finger is up: every tap that lands
// makes a prop move, and the cake ends with the same progress as without.
TEST(KitchenProps, TappingTheRoomAllAlongChangesNoProgress) {
    Harness h("Splash");
    h.services().store.SetInt("Levels", 2);
    h.services().store.SetInt("VisibleLevels", 3);
    AutoPlayer p(1);
    cb::Random rng(14);
    constexpr int kRoomFinger = 7;
    bool roomDown = false;
    cb::Vec2 roomAt{};
    int answered = 0;
    while (!p.finished() && !p.stuck() && h.world().time() < 900) {
        cb::Input& in = h.world().input();
        if (roomDown) {
            in.fingerUp(kRoomFinger, roomAt);
            roomDown = false;
        }
        p.beforeFrame(h.world());
        const std::vector<PropWiggle*> props = shownProps(h);
        if (!props.empty() && h.world().pointer().pointerFinger() < 0 && rng.range(20) == 0) {
            PropWiggle* prop = props[static_cast<size_t>(rng.range(static_cast<int>(props.size())))];
            const cb::Vec2 s = h.toScreen(onProp(*prop));
            if (s.x > 0 && s.y > 0 && s.x < h.world().screenWidth && s.y < h.world().screenHeight &&
                h.world().pointer().pick(s) == nullptr) {
                in.fingerDown(kRoomFinger, s);
                roomDown = true;
                roomAt = s;
                h.runFrames(1);
                answered += h.world().pointer().pressed() == &prop->gameObject() && prop->moving();
                continue;
            }
        }
        h.runFrames(1);
    }
    ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");
    EXPECT_GT(answered, 30);

    const cb::PrefsStore& store = h.services().store;
    const std::map<std::string, int> expected{{"BlueDollLock", 1}, {"Levels", 3}, {"VisibleLevels", 4},
                                              {"firsttime", 1}};
    for (const auto& [key, value] : expected) EXPECT_EQ(store.GetInt(key), value) << key;
    std::vector<std::vector<std::string>> progression;
    for (const auto& e : h.services().analytics.events)
        if (!e.empty() && e[0] == "Progression") progression.push_back(e);
    EXPECT_EQ(progression, (std::vector<std::vector<std::string>>{{"Progression", "Level_3", "Start"},
                                                                  {"Progression", "Level_3", "Complete"},
                                                                  {"Progression", "Level_4", "Start"}}));
}

// Played from nothing but the hints on the screen, six cakes are finished:
// a hint that shows another gesture or another place than its station takes
// gets the player stuck there. Over the same run every press the child makes
// is heard, and each station's actions play their own clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game/helpers/GestureHint.h"
#include "support/Harness.h"

namespace {

struct Press {
    std::string scene, target;
    size_t firstSound;  // index into the played clips when the press landed
    double at;
};

struct HintRun {
    bool finished = false;
    std::string stuck;
    std::vector<Press> presses;
    std::vector<std::string> played;
    std::vector<double> playedAt;
    std::vector<std::string> visits;  // every scene opened, in order
};

// One run for every test of this file: six cakes take a while.
const HintRun& sixCakesByHints() {
    static const HintRun run = [] {
        HintRun r;
        cb::SilentAudio audio;
        cb::test::HarnessOptions o;
        o.audio = &audio;
        Harness h("Splash", o);
        AutoPlayer player(6, AutoPlayer::Follow::Hints);
        cb::GameObject* held = nullptr;
        while (!player.finished() && !player.stuck() && h.world().time() < 6 * 900) {
            player.beforeFrame(h.world());
            const size_t before = audio.played().size();
            h.runFrames(1);
            for (size_t i = r.playedAt.size(); i < audio.played().size(); ++i) r.playedAt.push_back(h.world().time());
            if (r.visits.empty() || r.visits.back() != h.scene()) r.visits.push_back(h.scene());
            cb::GameObject* now = h.world().pointer().pressed();
            if (now && now != held) r.presses.push_back({h.scene(), now->path(), before, h.world().time()});
            held = now;
        }
        r.finished = player.finished();
        if (player.stuck()) r.stuck = player.stuckReason();
        r.played = audio.played();
        return r;
    }();
    return run;
}

// The clips that started within `window` seconds of the press.
std::vector<std::string> heardAfter(const HintRun& r, const Press& p, double window) {
    std::vector<std::string> out;
    for (size_t i = p.firstSound; i < r.played.size() && r.playedAt[i] <= p.at + window; ++i) out.push_back(r.played[i]);
    return out;
}

}  // namespace

TEST(HintsAlone, SixCakesFinishedFromTheDrawnHints) {
    const HintRun& r = sixCakesByHints();
    ASSERT_TRUE(r.finished) << (r.stuck.empty() ? "out of time" : r.stuck);
}

TEST(HintsAlone, AHoldAsLongAsItsRingFillsIsEnough) {
    // The ring of a hold hint fills in the time the station needs: one hold
    // per visit of the station, never a second one to finish it.
    const HintRun& r = sixCakesByHints();
    ASSERT_TRUE(r.finished) << r.stuck;
    struct Case {
        const char* scene;
        const char* target;
    };
    const Case holds[] = {
        {"1.CaramelMaking", "CaramelStation/SpatulaStage/Spectula"},
        {"BatterMake", "MakeProcess/FlourStation/Sieve/Stainer"},
        {"BatterMake", "MakeProcess/MixStation/Mixer"},
        {"1.Dollpondant", "PondantStation/RollingMode/RollingPin"},
        {"3.BlueDollDressShape", "DressStation/Pin"},
    };
    for (const Case& c : holds) {
        SCOPED_TRACE(c.target);
        const long presses = std::count_if(r.presses.begin(), r.presses.end(),
                                           [&](const Press& p) { return p.scene == c.scene && p.target == c.target; });
        EXPECT_EQ(presses, std::count(r.visits.begin(), r.visits.end(), c.scene));
    }
}

TEST(HintsAlone, EveryPressIsHeard) {
    const HintRun& r = sixCakesByHints();
    ASSERT_TRUE(r.finished) << r.stuck;
    ASSERT_FALSE(r.presses.empty());
    for (const Press& p : r.presses)
        EXPECT_FALSE(heardAfter(r, p, 0.2).empty()) << p.scene << ": a press on " << p.target << " at " << p.at
                                                    << " s made no sound";
}

TEST(HintsAlone, EachActionPlaysItsClip) {
    const HintRun& r = sixCakesByHints();
    ASSERT_TRUE(r.finished) << r.stuck;
    struct Case {
        const char* scene;
        const char* target;  // the object the press went to
        const char* clip;    // heard within a second of it (a clip name, or the start of one of a set)
    };
    const Case cases[] = {
        {"Mainmenu", "UI/Play/Button", "button_click"},
        {"1.CaramelMaking", "CaramelStation/Stove/Switch", "knob_click"},
        {"1.CaramelMaking", "CaramelStation/PlateStage/CheesePlate", "drag"},
        {"1.CaramelMaking", "SugarStation/SugarBox", "box_"},
        {"1.CaramelMaking", "CaramelStation/SpatulaStage/Spectula", "stirring"},
        {"2.CaramelCone", "ConeStation/BowlStage/Bowl", "drag"},
        {"2.CaramelCone", "ConeStation/ConeStand/Cone", "pop"},
        {"BatterMake", "MakeProcess/EggStation/Egg/FirstTap", "knock"},
        {"BatterMake", "MakeProcess/EggStation/Egg", "egg_break"},
        {"BatterMake", "MakeProcess/SugarStation/SugarBox", "box_"},
        {"BatterMake", "MakeProcess/FlourStation/Sieve/Stainer", "flour_sift"},
        {"BatterMake", "MakeProcess/MixStation/Mixer", "pour_thick"},
        {"BatterMake", "PourStation/Bowl", "pour"},
        {"OvenBake", "OvenStation/Oven/Door", "door_open"},
        {"OvenBake", "OvenStation/CakeMold", "drag"},
        {"3.CaramelCreamCake", "Knife", "drag"},
        {"2.DollCakeCream", "Knife", "drag"},
        {"2.DollCakeCream", "CuttingMode/Knife", "cake_cut"},
        {"1.StrawberryCut", "CutStation/KnifeStage/Knife", "knife_chop"},
        {"1.StrawberryCut", "CutStation/KnifeStage/Knife", "fruit_slice"},
        {"2.StrawberryBlend", "BlenderStage/Blender/Switch", "blender"},
        {"3.StrawberryDecor", "UI/ToppingCanvas/ToppingsBar/Topping1", "strawberry_plop"},
        {"1.CaramelMaking", "CaramelStation/FryPan2", "pour_thick"},
        {"BatterMake", "MakeProcess/MixStation/ToolButtons/MixerBtn", "button_click"},
        {"BatterMake", "MakeProcess/MixStation/Mixer", "mixer_hum"},
        {"OvenBake", "OvenStation/CakeMold", "door_close"},
        {"1.Dollpondant", "PondantStation/RollingMode/RollingPin", "rolling_pin"},
        {"1.Dollpondant", "PondantStation/CuttingMode/Knife", "fondant_cut"},
        {"3.BlueDollDressShape", "DressStation/Pin", "rolling_pin"},
        {"4.CreamDecor", "UI/CreamBar/Cream1", "cream_squeeze"},
        {"4.CreamDecor", "UI/TopCreamPanel/TopCreamBar/Top1", "cream_dab"},
        {"4.CreamDecor", "UI/MiddleIngrePanel/MiddleIngreBar/Ingre1", "topping_drop"},
        {"3.StrawberryDecor", "UI/CreamBar/Cream1", "cream_squeeze"},
        {"3.StrawberryDecor", "UI/SprinklesPanel/SprinkleBar/Sprinkles1", "sprinkle"},
        {"3.StrawberryDecor", "UI/SprinklesPanel/SprinkleBar/Done", "button_click"},
        {"3.StrawberryDecor", "UI/BottomPanel/BottomBar/BottomCream", "cream_dab"},
        {"4.PinkDollDecor", "UI/DollBtn", "topping_drop"},
        {"4.PinkDollDecor", "UI/DressStarsBtn", "pop"},
        {"4.PinkDollDecor", "UI/BottomBallBtn", "pop"},
        {"4.CreamDecor", "PackingScene/Canvas/Next/Button", "button_click"},
        {"3.StrawberryDecor", "PackingScene/Canvas/Next/Button", "button_click"},
        {"4.PinkDollDecor", "PackingScene/Canvas/Next/Button", "button_click"},
        {"4.PinkDollDecor", "PackingScene/Canvas/CardGrid/Slide/Choice2", "box_"},
        {"4.CreamDecor", "UI/NextBtn", "level_complete"},
        {"6.BlueDollDecor", "UI/NextBtn", "level_complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.target);
        bool pressed = false, heard = false;
        for (const Press& p : r.presses) {
            if (p.scene != c.scene || p.target != c.target) continue;
            pressed = true;
            const std::vector<std::string> clips = heardAfter(r, p, 1.0);
            heard = heard || std::any_of(clips.begin(), clips.end(), [&](const std::string& clip) {
                        return clip == c.clip || (c.clip[std::strlen(c.clip) - 1] == '_' && clip.rfind(c.clip, 0) == 0);
                    });
        }
        EXPECT_TRUE(pressed) << "never pressed";
        EXPECT_TRUE(heard) << "no " << c.clip;
    }
    // The launch says hello at once, before any press.
    ASSERT_FALSE(r.played.empty());
    EXPECT_EQ(r.played.front(), "hello_chime");
    EXPECT_LT(r.playedAt.front(), 0.1);
}

TEST(HintsAlone, AHoldHintIsNotDoneByATap) {
    // The first time each hold hint shows, a tap at its fingertip comes first:
    // the station must still want the hold, so the same hint comes back. Two
    // cakes (caramel, then the pink doll) pass every hold of the game.
    Harness h("Splash");
    AutoPlayer player(2, AutoPlayer::Follow::Hints);
    std::set<std::string> tried, back;
    while (!player.finished() && !player.stuck() && h.world().time() < 2 * 900) {
        for (GestureHint* hint : GestureHint::shownIn(h.world())) {
            const std::string where = h.scene() + " " + hint->gameObject().path();
            if (hint->kind() != GestureHint::Kind::Hold || !tried.insert(where).second) continue;
            cb::Vec2 tip;
            ASSERT_TRUE(hint->fingertip(h.world(), tip));
            h.world().input().fingerDown(0, tip);
            h.runFrames(1);
            h.world().input().fingerUp(0, tip);
            h.runFrames(1);
            cb::Ref<GestureHint> same(hint);
            if (h.runUntil([&] { return same && same->shown(); }, 3)) back.insert(where);
            break;
        }
        player.beforeFrame(h.world());
        h.runFrames(1);
    }
    ASSERT_TRUE(player.finished()) << player.stuckReason();
    EXPECT_GE(tried.size(), 5u) << ::testing::PrintToString(tried);
    EXPECT_EQ(back, tried) << "a tap finished a station whose hint shows a hold";
}

// Gift packing through its prefab, as the decoration scenes place it: box,
// ribbon and card choices with Next, the finish raised once, and the small
// movers and sizers of the panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "game/packing/Do_Move_Helper.h"
#include "game/packing/Packing_Controller.h"
#include "game/packing/Packing_SizeController.h"
#include "support/Harness.h"

using namespace cb;

namespace {

// The packing object starts inactive, so nothing in it runs until the fixture has attached its
// listener. The cake is a child of the plate, with its own renderer, which lets a test tell the
// two pictures apart. Finish is there to show that a call wired in scene data runs.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Plate", "position": [0, -3.6, 0],
   "components": [{"type": "SpriteRenderer", "sprite": "caramel/cake_plate", "sortingOrder": 10}],
   "children": [{"name": "Cake", "position": [0, 1.33, 0],
     "components": [{"type": "SpriteRenderer", "sprite": "caramel/baked_cake_top", "sortingOrder": 20}]}]},
  {"prefab": "GiftPacking", "name": "PackingScene", "active": false,
   "set": {"Packing_Controller.CakeObj": "Plate",
           "Packing_Controller.OnComplete": [{"target": "Finish", "call": "GameObject.SetActive", "arg": true}]}},
  {"name": "Finish", "active": false}
]})";

// The order is the order of the steps: 0 is the box, 1 the ribbon, 2 the card. The choose helper
// and the tests use these indexes.
constexpr const char* kGrid[] = {"PackingScene/Canvas/BoxGrid", "PackingScene/Canvas/RibbonGrid",
                                 "PackingScene/Canvas/CardGrid"};
constexpr const char* kNext = "PackingScene/Canvas/Next";

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// The scene, its controller and a count of finishes. The listener holds a pointer to this object,
// so a fixture must stay where it was built and not be copied or moved.
struct Packing {
    Harness h = Harness::fromJson(kScene);
    Packing_Controller* pc = nullptr;
    int completed = 0;

    Packing() {
        pc = h.get<Packing_Controller>("PackingScene");
        pc->OnComplete.AddListener([this] { ++completed; });
        h.find("PackingScene")->SetActive(true);  // what the decoration station does
    }
    // Looks at the whole chain of parents, so a grid inside a hidden panel counts as not shown
    // even if its own flag is on.
    bool shown(const std::string& path) { return h.find(path)->activeInHierarchy(); }
    std::string spriteOf(const std::string& path) { return h.get<SpriteRenderer>(path)->spriteName(); }
    // Taps choice n of a grid once it has slid in.
    void choose(int grid, int n) {
        // The half second is for the slide, as a tap has to find the choice at its final place.
        // Choices are numbered from 1, like the objects' names, while grids count from 0.
        h.runFor(0.5);
        h.tap(std::string(kGrid[grid]) + "/Slide/Choice" + std::to_string(n));
    }
    void next() { h.tap(std::string(kNext) + "/Button"); }
};

}  // namespace

// Walks the whole sequence. Each choice brings up Next; Next hides itself and the present grid and
// shows the following one. After the card there is no further grid, and Next raises the finish
// instead.
TEST(Packing, BoxRibbonCardAndNextFinishOnce) {
    Packing p;
    p.h.runFor(0.7);
    EXPECT_FALSE(p.shown(kGrid[0]));
    p.h.runFor(0.2);
    EXPECT_TRUE(p.shown(kGrid[0])) << "the box choices come up after 0.8 s";
    EXPECT_FALSE(p.shown(kNext)) << "Next waits for a choice";
    // The choices pop in together as their grid shows.
    const std::string choice = std::string(kGrid[0]) + "/Slide/Choice";
    // The check is made 0.9 s in, about 0.1 s after the grid appeared, so all three must still be
    // small. Were they to pop in one after another, that would be seen in the check half a second
    // later.
    for (int n = 1; n <= 3; ++n) EXPECT_LT(p.h.find(choice + std::to_string(n))->transform().localScale().x, 0.5f);
    p.h.runFor(0.5);
    for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(p.h.find(choice + std::to_string(n))->transform().localScale().x, 1);

    p.choose(0, 2);
    // The step counts from 0 and names the last kind chosen; before any choice it is -1.
    EXPECT_EQ(p.pc->currentStep, 0);
    EXPECT_TRUE(p.h.get<AudioSource>("PackingScene/Sounds/Choice")->isPlaying());
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Lid"), "lid_2");
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Tray"), "tray_2");
    EXPECT_TRUE(p.shown("PackingScene/Box/Lid"));
    EXPECT_TRUE(p.shown(kNext));
    // Just the plate's renderer is switched off, not its object. Hiding the object would also hide
    // the cake, which is its child.
    EXPECT_FALSE(p.h.get<SpriteRenderer>("Plate")->enabled()) << "the plate's own picture stays out of the box";
    EXPECT_TRUE(p.h.get<SpriteRenderer>("Plate/Cake")->enabled());
    p.h.runFor(0.45);
    // Compared with the controller's own fields, so the prefab's numbers can be tuned without
    // changing this test.
    expectNear(p.h.find("Plate")->transform().localPosition(), p.pc->CakePosition);
    expectNear(p.h.find("Plate")->transform().localScale(), p.pc->CakeScale);

    p.next();
    EXPECT_FALSE(p.shown(kNext));
    EXPECT_FALSE(p.shown(kGrid[0]));
    EXPECT_TRUE(p.shown(kGrid[1]));

    p.choose(1, 3);
    EXPECT_EQ(p.pc->currentStep, 1);
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Ribbon"), "ribbon_3");
    // Each ribbon has its own place. Choice 3 uses index 2, as choices count from 1 and the array
    // from 0.
    expectNear(p.h.find("PackingScene/Box/Ribbon")->transform().localPosition(), p.pc->ribbonPosition[2]);
    p.next();
    EXPECT_TRUE(p.shown(kGrid[2]));

    p.choose(2, 1);
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Card"), "card_1");
    EXPECT_TRUE(p.shown("PackingScene/Box/Card"));
    // Choosing the card is not enough to finish; the count changes only with the Next that
    // follows.
    EXPECT_EQ(p.completed, 0);
    p.next();
    EXPECT_EQ(p.completed, 1);
    EXPECT_TRUE(p.shown("Finish")) << "the scene's wiring runs";
    EXPECT_FALSE(p.shown(kNext));
    for (const char* g : kGrid) EXPECT_FALSE(p.shown(g)) << g << ": nothing is left to show Next again";

    p.h.runFor(0.4);
    expectNear(p.h.find("Plate")->transform().localPosition(), {0, -2.7f, 0});
    expectNear(p.h.find("PackingScene/Box")->transform().localPosition(), p.pc->BoxFinalPosition);
    expectNear(p.h.find("PackingScene/Box")->transform().localScale(), p.pc->BoxFinalScale);
    // A further two seconds give any late or repeated finish time to show up in the count.
    p.h.runFor(2);
    EXPECT_EQ(p.completed, 1);
}

TEST(Packing, AnotherBoxSwapsLidAndTrayAndMovesTheCakeAgain) {
    Packing p;
    p.choose(0, 1);
    p.h.runFor(0.5);
    // The plate is put far from its place on purpose. If it stayed where the packing wants it, the
    // last check would pass even when the second box started no move.
    p.h.find("Plate")->transform().setLocalPosition({5, 5, 0});
    p.choose(0, 3);
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Lid"), "lid_3");
    EXPECT_EQ(p.spriteOf("PackingScene/Box/Tray"), "tray_3");
    EXPECT_EQ(p.pc->currentStep, 0);
    EXPECT_TRUE(p.shown(kNext));
    p.h.runFor(0.45);
    expectNear(p.h.find("Plate")->transform().localPosition(), p.pc->CakePosition);
}

TEST(Packing, AChoiceNumberOutOfRangeIsReportedAndChangesNothing) {
    Packing p;
    // 0 and 4 lie just outside the valid range of 1 to 3, one on each side. The handlers are
    // called directly because the choices tapped elsewhere only go from 1 to 3.
    for (int a : {0, 4}) {
        SCOPED_TRACE(a);
        p.pc->OnClickBoxSelection(a);
        p.pc->OnClickRibbonSelection(a);
        p.pc->OnClickCardsSelection(a);
    }
    p.h.runFrames(1);
    EXPECT_EQ(p.pc->currentStep, -1);
    EXPECT_FALSE(p.shown(kNext));
    EXPECT_FALSE(p.shown("PackingScene/Box/Lid"));
    EXPECT_TRUE(p.h.get<SpriteRenderer>("Plate")->enabled());
    int errors = 0;
    // Each comparison adds 1 for a matching line and 0 otherwise. Only the messages about 4 are
    // counted, so the three handlers give 3 in total; those about 0 do not match.
    for (const std::string& line : p.h.log().texts(LogLevel::Error)) errors += line.find("choice 4 is not one of 1..3") != std::string::npos;
    EXPECT_EQ(errors, 3);
}

TEST(Packing, DoMoveHelperMovesOnceOrDriftsForever) {
    struct Sample {
        double at;  // seconds since the scene started
        float x;
    };
    struct Case {
        bool pingPong;
        std::vector<Sample> samples;
    };
    // Delay 0.5 s, then 1 s to x = 2. Ping-pong is linear: halfway is x = 1.
    const Case cases[] = {
        {false, {{0.4, 0}, {1.5, 2}, {4.0, 2}}},
        {true, {{0.4, 0}, {1.0, 1}, {1.5, 2}, {2.0, 1}, {2.5, 0}, {3.5, 2}, {10.5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pingPong);
        Harness h;
        h.setFps(50);
        GameObject* g = h.world().activeScene()->root().createChild("Bow");
        auto* m = g->AddComponent<Do_Move_Helper>();
        m->Delay = 0.5f;
        m->time = 1;
        m->Item_Move = {2, 0, 0};
        m->Ping_Pong = c.pingPong;
        double now = 0;
        for (const Sample& s : c.samples) {
            // Sample times count from the start, so just the gap since the last sample is run:
            // from 0.4 to 1.5 that is 1.1 s.
            h.runFor(s.at - now);
            now = s.at;
            // At 50 frames a second the bow moves 2 / 50 = 0.04 in a frame, so the tolerance of
            // 0.02 catches a motion that is even one frame early or late.
            EXPECT_NEAR(g->transform().localPosition().x, s.x, 0.02f) << "at " << s.at;
        }
    }
}

TEST(Packing, SizeControllerPlacesTheMainItemScalesSprinklesAndHidesTheRest) {
    auto h = Harness::fromJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Sprinkles", "children": [{"name": "A"}, {"name": "B", "scale": 3}]},
      {"name": "Bar"}, {"name": "Panel"},
      {"name": "Packing", "active": false, "components": [{"type": "Packing_SizeController",
        "MainPbject": "Canvas/Main", "ItemScale": [0.5, 0.5, 1], "Main_ItemPos": [10, 20, 0],
        "SprinkleObject": "Sprinkles", "Sprinklescale": [0.6, 0.6, 0.6], "AllItem": ["Bar", "Panel"]}]}
    ]})");
    // The panel is inactive in the data, and waking it is what applies the settings. Everything
    // checked below follows from this call and one frame.
    h.find("Packing")->SetActive(true);
    h.runFrames(1);
    GameObject* main = h.find("Canvas/Main");
    EXPECT_TRUE(main->activeSelf());
    expectNear(main->transform().localScale(), {0.5f, 0.5f, 1});
    expectNear(main->transform().localPosition(), {10, 20, 0});
    // The main item stays active and only its picture is turned off, so its placing and scale
    // still hold for what hangs under it.
    EXPECT_FALSE(h.get<Image>("Canvas/Main")->enabled());
    // B starts at a scale of 3 and must end at 0.6 like A. The scale is therefore set and not
    // multiplied, which would give 3 * 0.6 = 1.8.
    for (const char* s : {"Sprinkles/A", "Sprinkles/B"}) expectNear(h.find(s)->transform().localScale(), {0.6f, 0.6f, 0.6f});
    EXPECT_FALSE(h.find("Bar")->activeSelf());
    EXPECT_FALSE(h.find("Panel")->activeSelf());
    h.get<Packing_SizeController>("Packing")->OnCheckPlayParticle();
    // The sprinkles are hidden through their common parent, by this separate call, and not with
    // the listed items when the panel wakes.
    EXPECT_FALSE(h.find("Sprinkles")->activeSelf());
}

// The pointer over UI and sprites: UI takes the press first, and a button
// clicks only when the press that began on it is released over it, or where
// it was pressed (a tap on a button that slid on under the finger).
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/PointerTarget.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

namespace {

// Sets up a world where a canvas button lies over one large sprite, sends finger events to it and
// checks which object gets each press. A test either asks the router directly what lies at a
// screen point, or sends input, runs a frame with step() and then reads the result. The world owns
// the objects and the fixture only keeps plain pointers to them. The button's listener counts into
// the fixture, so a test can reset the count between cases.
struct PointerFixture : ::testing::Test {
    World w;
    GameObject* cake = nullptr;
    GameObject* button = nullptr;
    Button* btn = nullptr;
    int clicks = 0;
    void SetUp() override {
        w.screenWidth = 1920;
        w.screenHeight = 1080;
        Scene& s = w.newEmptyScene("Pointer");
        GameObject* cam = s.root().createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        // The view is 10 units tall over 1080 pixels, so one unit is 108 pixels. The 8 x 8 cake
        // therefore covers 864 pixels each way: x from 528 to 1392, y from 108 to 972. The points
        // used in the tests depend on these edges and on the button's, x from 860 to 1060.
        addComp<Camera>(cam, "Camera")->orthographicSize = 5;
        // A big pressable cake under the middle of the screen.
        cake = s.root().createChild("Cake");
        addComp<SpriteRenderer>(cake, "SpriteRenderer")->order = 50;
        addComp<BoxCollider2D>(cake, "BoxCollider2D")->size = {8, 8};
        // A button of 200 x 200 px at the screen's centre, over the cake.
        GameObject* canvas = s.root().createChild("Canvas");
        addComp<Canvas>(canvas, "Canvas");
        addComp<RectTransform>(canvas, "RectTransform");
        button = canvas->createChild("Play");
        addComp<RectTransform>(button, "RectTransform")->sizeDelta = {200, 200};
        addComp<Image>(button, "Image");
        btn = addComp<Button>(button, "Button");
        btn->onClick.AddListener([this] { ++clicks; });
        w.frame(1.0 / 60);
    }
    void step() { w.frame(1.0 / 60); }
};

}  // namespace

TEST_F(PointerFixture, UiIsPickedBeforeSprites) {
    EXPECT_EQ(w.pointer().pick({960, 540}), button);
    EXPECT_EQ(w.pointer().pick({960 + 150, 540}), cake) << "beside the button the cake takes the press";
    EXPECT_EQ(w.pointer().pick({10, 10}), nullptr);
    // The Button component stays on the object, so the pick depends on the graphic's flag here.
    btn->gameObject().GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(w.pointer().pick({960, 540}), cake) << "a graphic that takes no rays lets the press through";
}

TEST_F(PointerFixture, ClickOnlyOnReleaseOverTheButton) {
    struct Case {
        const char* what;
        Vec2 release;
        bool detour;        // drag off the button and back before releasing
        bool interactable;
        int clicks;
        float slidesBy = 0;  // the button moves up this far while held
    } cases[] = {
        {"release over it", {1000, 560}, false, true, 1},
        {"release beside it", {1300, 540}, false, true, 0},
        {"drag off and back", {960, 540}, true, true, 1},
        {"not interactable", {960, 540}, false, false, 0},
        {"a tap on a button sliding away", {962, 541}, false, true, 1, 300},
        {"a finger that slides off a sliding button", {960, 240}, false, true, 0, 300},
    };
    for (const Case& c : cases) {
        clicks = 0;
        btn->interactable = c.interactable;
        w.input().fingerDown(0, {960, 540});
        step();
        EXPECT_EQ(clicks, 0) << c.what << ": nothing on the press";
        if (c.interactable) {
            EXPECT_LT(button->transform().localScale().x, 1.0f) << c.what << ": shrinks while held";
        }
        if (c.detour) {
            w.input().fingerMove(0, {1500, 900});
            step();
        }
        button->GetComponent<RectTransform>()->anchoredPosition = {0, c.slidesBy};
        w.input().fingerMove(0, c.release);
        step();
        w.input().fingerUp(0, c.release);
        step();
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f) << c.what << ": back to size";
        button->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    }
}

namespace {
// A thing of the room: over the whole screen and drawn above the cake, but
// in the background layer.
struct RoomThing : Component, PointerTarget {
    int presses = 0;
    void OnPointerDown() override { ++presses; }
    bool hitTest(Vec2, World&) const override { return true; }
    PickOrder pickOrder() const override {
        PickOrder o;
        // The cake's order is 50, so by sorting alone the room would win everywhere;
        // backgroundLayer() is what puts it behind.
        o.sortingOrder = 100;
        return o;
    }
    bool pressable() const override { return true; }
    bool backgroundLayer() const override { return true; }
};
}  // namespace

TEST_F(PointerFixture, TheRoomGetsOnlyPressesNothingElseTakes) {
    GameObject* roomObj = w.activeScene()->root().createChild("Room");
    auto owned = std::make_unique<RoomThing>();
    // Taken before the move, which leaves owned empty; from then on the game object owns the
    // component.
    RoomThing* room = owned.get();
    roomObj->addComponent(std::move(owned));
    step();
    const Vec2 onCake{960 + 150, 540}, bare{10, 10};
    EXPECT_EQ(w.pointer().pick(onCake), cake) << "the cake keeps its press although the room sorts above it";
    EXPECT_EQ(w.pointer().pick(bare), nullptr) << "pick counts no background target";
    EXPECT_EQ(w.pointer().pickBackground(bare), roomObj);

    struct Case {
        const char* what;
        Vec2 first, second;  // second: a later finger while the first is held
        GameObject* pressed;
        int roomPresses;
    } cases[] = {
        {"on the cake", onCake, {-1, -1}, cake, 0},
        {"on the bare room", bare, {-1, -1}, roomObj, 1},
        {"a finger on the room, then one on the cake", bare, onCake, cake, 1},
        {"a finger on the cake, then one on the room", onCake, bare, cake, 0},
    };
    for (const Case& c : cases) {
        room->presses = 0;
        w.input().fingerDown(0, c.first);
        step();
        // A negative x marks a case with one finger only.
        if (c.second.x >= 0) {
            w.input().fingerDown(1, c.second);
            step();
        }
        // In the third case the press passes from the room to the cake, and the room keeps the one
        // press it already had. In the fourth the cake holds the press, so the later finger never
        // reaches the room.
        EXPECT_EQ(w.pointer().pressed(), c.pressed) << c.what;
        EXPECT_EQ(room->presses, c.roomPresses) << c.what;
        // Both fingers are lifted so that the next case starts with nothing held.
        w.input().fingerUp(1, c.second);
        w.input().fingerUp(0, c.first);
        step();
    }
}

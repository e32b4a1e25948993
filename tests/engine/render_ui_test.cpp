// Canvas scaling, rect anchoring and how UI transforms line up with the world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UILayout.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

// Compares canvas scaling and rect placement with numbers worked out by hand. The first test hands
// screen sizes straight to a CanvasScaler, while the others share a 2340 x 1080 world with a
// camera and a canvas, and hang rects on it through element(). Corners are read as q[0] for
// bottom-left and q[2] for top-right, with y growing upwards. Where a test reads or moves a
// transform, UILayout::ensure runs first to bring transforms and anchored positions into line.
TEST(CanvasScalerTest, WidthOrHeightMatch) {
    struct Case {
        int w, h;
        float match;
        float expected;
    } cases[] = {
        {2340, 1080, 0, 2340.0f / 1920},              // fit the width: wider screens grow the UI
        {2340, 1080, 1, 1},                           // fit the height
        {2340, 1080, 0.5f, std::sqrt(2340.0f / 1920)},  // halfway, in log space
        {1024, 768, 0, 1024.0f / 1920},
        {1024, 768, 1, 768.0f / 1080},
        {1024, 768, 0.5f, std::sqrt((1024.0f / 1920) * (768.0f / 1080))},
        {1920, 1080, 0.3f, 1},
    };
    // No canvas or world is involved, so the screen size comes from the arguments alone. At 1024 x
    // 768 the width ratio is 0.533 and the height ratio 0.711; a match of 0.5 gives their
    // geometric mean, about 0.616.
    CanvasScaler s;
    s.referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.computeScale(c.w, c.h), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    // In this mode the result is scaleFactor itself, whatever the screen, the reference resolution
    // or the match of 0.3 left over from the last case.
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.computeScale(1024, 768), 2);
}

namespace {

struct UiFixture : ::testing::Test {
    World w;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    void SetUp() override {
        w.screenWidth = 2340;
        w.screenHeight = 1080;
        Scene& s = w.newEmptyScene("UI");
        GameObject* cam = s.root().createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        addComp<Camera>(cam, "Camera");
        GameObject* c = s.root().createChild("Canvas");
        canvas = addComp<Canvas>(c, "Canvas");
        scaler = addComp<CanvasScaler>(c, "CanvasScaler");
        addComp<RectTransform>(c, "RectTransform");
    }
    // The canvas hierarchy owns the new object; the returned pointer is only borrowed from it.
    RectTransform* element(GameObject* parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        GameObject* g = parent->createChild(name);
        auto* rt = addComp<RectTransform>(g, "RectTransform");
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
};

}  // namespace

TEST_F(UiFixture, AnchorsPlaceRectsAtTheCornersOfAnyScreen) {
    // Expected corners as (fraction of the canvas) + (offset in canvas units).
    struct Case {
        const char* name;
        Vec2 aMin, aMax, pivot, pos, size;
        Vec2 blFrac, blOff, trFrac, trOff;
    } cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {20, 10}, {200, 100}, {0, 0}, {20, 10}, {0, 0}, {220, 110}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {200, 100}, {1, 1}, {-220, -110}, {1, 1}, {-20, -10}},
        {"top-left", {0, 1}, {0, 1}, {0, 1}, {20, -10}, {200, 100}, {0, 1}, {20, -110}, {0, 1}, {220, -10}},
        {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-20, 10}, {200, 100}, {1, 0}, {-220, 10}, {1, 0}, {-20, 110}},
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {.5f, .5f}, {-100, -50}, {.5f, .5f}, {100, 50}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100}, {0, 0}, {50, 50}, {1, 1}, {-50, -50}},
    };
    for (float match : {1.0f, 0.0f}) {
        scaler->matchWidthOrHeight = match;
        const float sf = canvas->scaleFactor();
        const Vec2 cs = canvas->size();
        // Ties the canvas size to the real screen first, because the expected corners below are
        // built from cs and sf and would otherwise agree with a wrong size.
        EXPECT_NEAR(cs.x * sf, 2340, 1e-2f);
        for (const Case& c : cases) {
            // Rects of the first pass stay under the canvas, so names repeat in the second; the
            // returned pointer is used, never a lookup by name.
            RectTransform* rt = element(&canvas->gameObject(), c.name, c.aMin, c.aMax, c.pivot, c.pos, c.size);
            Vec2 q[4];
            rt->screenCorners(q);
            // For "top-right" at scale 1 the canvas is 2340 x 1080, which gives bl = (2120, 970)
            // and tr = (2320, 1070).
            const Vec2 bl = (Vec2{c.blFrac.x * cs.x, c.blFrac.y * cs.y} + c.blOff) * sf;
            const Vec2 tr = (Vec2{c.trFrac.x * cs.x, c.trFrac.y * cs.y} + c.trOff) * sf;
            EXPECT_NEAR(q[0].x, bl.x, 0.05f) << c.name << " match " << match;
            EXPECT_NEAR(q[0].y, bl.y, 0.05f) << c.name << " match " << match;
            EXPECT_NEAR(q[2].x, tr.x, 0.05f) << c.name << " match " << match;
            EXPECT_NEAR(q[2].y, tr.y, 0.05f) << c.name << " match " << match;
        }
    }
}

TEST_F(UiFixture, ChildAnchorsToItsParentsRect) {
    scaler->matchWidthOrHeight = 1;
    // A negative sizeDelta on stretched anchors shrinks the rect: 100 units split evenly by the
    // centre pivot leave a margin of 50 on each side.
    RectTransform* panel = element(&canvas->gameObject(), "Panel", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -100});
    RectTransform* close = element(&panel->gameObject(), "Close", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {80, 80});
    Vec2 q[4];
    close->screenCorners(q);
    EXPECT_NEAR(q[2].x, 2340 - 50, 0.05f);
    EXPECT_NEAR(q[2].y, 1080 - 50, 0.05f);
    EXPECT_NEAR(q[0].x, 2340 - 130, 0.05f);
    Vec2 min, size;
    close->canvasRect(min, size);
    EXPECT_NEAR(min.x, 2340 - 130, 0.05f);
    EXPECT_NEAR(size.y, 80, 0.05f);
}

TEST_F(UiFixture, UiWorldPositionsLineUpWithTheCamera) {
    // Screen-space UI sits in front of the camera, so a world position read
    // from a UI element, or given to a copy placed under the canvas, means the
    // same spot on screen as it does for sprites.
    scaler->matchWidthOrHeight = 1;  // one canvas unit = one pixel here
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    Camera* cam = w.mainCamera();
    cam->orthographicSize = 5;
    // An off-origin camera makes the test fail if UI positions are taken relative to the world
    // origin.
    cam->transform().setLocalPosition({1, 2, -10});
    RectTransform* centre = element(&canvas->gameObject(), "Centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {108, 0}, {10, 10});
    UILayout::ensure(w, true);
    // The view is twice orthographicSize high, so 1080 px cover 10 units and the 108 px offset is
    // exactly one unit.
    const float ppu = 1080.0f / 10;
    EXPECT_NEAR(centre->transform().position().x, 1 + 108 / ppu, 1e-4f);
    EXPECT_NEAR(centre->transform().position().y, 2, 1e-4f);

    // The target lies (2, 0.5) units from the camera, so (216, 54) px from the screen centre, and
    // anchoredPosition.x must become 216.
    GameObject* copy = Component::Instantiate(&centre->gameObject(), Vec3{3, 2.5f, 0}, &canvas->transform());
    UILayout::ensure(w, true);
    Vec2 q[4];
    copy->GetComponent<RectTransform>()->screenCorners(q);
    const Vec2 want = cam->worldToScreen({3, 2.5f, 0});
    EXPECT_NEAR((q[0].x + q[2].x) / 2, want.x, 0.05f);
    EXPECT_NEAR((q[0].y + q[2].y) / 2, want.y, 0.05f);
    EXPECT_NEAR(copy->GetComponent<RectTransform>()->anchoredPosition.x, (3 - 1) * ppu, 0.05f)
        << "a move of the transform is taken back into anchoredPosition";

    // And anchoredPosition still drives the transform afterwards (UI tweens move it).
    copy->GetComponent<RectTransform>()->anchoredPosition = {0, -540};
    UILayout::ensure(w, true);
    // 540 px down is 5 units, taken from the camera's y of 2, so the copy ends at -3.
    EXPECT_NEAR(copy->transform().position().y, 2 - 5, 1e-4f);
}

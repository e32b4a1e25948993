// The kept overlay canvas: made once by the splash, kept across every scene
// and given each scene's camera; the ring it shows opens under every press
// and never takes one.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "support/Harness.h"

namespace {

cb::Vec2 middleOnScreen(Harness& h, const char* path) {
    cb::Vec2 k[4];
    h.get<cb::RectTransform>(path)->screenCorners(k);
    return (k[0] + k[2]) * 0.5f;
}

int keptCanvases(Harness& h) {
    int n = 0;
    for (auto& g : h.world().persistentRoot().children()) n += g->name() == "KeptCanvas" && !g->destroyPending();
    return n;
}

}  // namespace

TEST(KeptCanvas, LivesThroughEverySceneWithItsCameraAndOneCopy) {
    Harness h("Splash");
    h.runFrames(2);
    for (const char* scene : {"Mainmenu", "BatterMake", "Splash", "LoadingScene"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(h.world().loadSceneNow(scene));
        h.runFrames(2);
        EXPECT_EQ(keptCanvases(h), 1) << "a splash opened again keeps no second copy";
        auto* canvas = h.get<cb::Canvas>("KeptCanvas");
        EXPECT_EQ(canvas->renderMode, cb::RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera, h.world().mainCamera());
    }
}

TEST(KeptCanvas, ARingOpensUnderEveryPressAndTakesNone) {
    Harness h("Splash");
    h.runFrames(2);
    ASSERT_TRUE(h.world().loadSceneNow("Mainmenu"));
    h.runFor(1.5);
    auto* ring = h.get<cb::Image>("KeptCanvas/Ring");
    EXPECT_FLOAT_EQ(ring->color.a, 0) << "nothing shows before a touch";
    for (cb::Vec2 at : {cb::Vec2{300, 200}, cb::Vec2{1500, 900}}) {
        h.world().input().fingerDown(0, at);
        h.runFrames(1);
        const cb::Vec2 mid = middleOnScreen(h, "KeptCanvas/Ring");
        EXPECT_NEAR(mid.x, at.x, 2);
        EXPECT_NEAR(mid.y, at.y, 2);
        EXPECT_GT(ring->color.a, 0.5f);
        h.world().input().fingerUp(0, at);
        h.runFor(0.5);
        EXPECT_FLOAT_EQ(ring->color.a, 0) << "it fades out by itself";
    }
    // A press through the ring reaches the button under it.
    const std::string before = h.scene();
    h.tap("UI/SelectionBtn");
    h.runFor(0.5);
    EXPECT_NE(h.scene(), before);
}

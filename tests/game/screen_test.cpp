// Screen adaptation over a table of screens, the tablet test, the kept canvas
// and the grid pop-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/services/Services.h"
#include "game/screen/CameraToCanvas.h"
#include "game/screen/GridPopup.h"
#include "game/screen/MultiRez.h"
#include "game/screen/MultiRezMiniGame.h"
#include "game/screen/ScreenAspect.h"
#include "game/screen/TabletDetector.h"
#include "support/Harness.h"

using cb::Vec3;

namespace {

// Lays out small JSON scenes on screens of many shapes and checks what the adapters leave behind
// in the camera, the object transforms and the canvas scalers. Most tests build a harness at one
// size, run a frame or two so that the layout and its zero-time moves land, and then compare with
// a table row. The resize tests change the size of a running world and compare it with a second
// one started at that size, so no expected numbers are needed there. The remaining tests cover
// tablet detection, a canvas that outlives scene loads, and buttons that grow when their grid is
// shown.
std::string multiRezScene(bool notstreach) {
    // The starting values are chosen so that a change shows: the share screen sits at y = 2
    // because some bands bring it to 0, and both scalers start at 0.25 because the bands write 0.5
    // or 1. The text is cut in two so that the flag can be put in as a bare JSON true or false.
    return std::string(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.25}]},
      {"name": "Popups", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.25}]},
      {"name": "Video"}, {"name": "Loading"}, {"name": "Share", "position": [3, 2, 0]},
      {"name": "Adapter", "components": [{"type": "MultiRez", "canvasObjScale": "Canvas", "Video_Popup": "Video",
         "canvasObj1": "Popups", "Loading_Gameobject": "Loading", "sharescreen": "Share", "notstreach": )") +
           (notstreach ? "true" : "false") + "}]}]}";
}

// Reads x alone, which is enough only for objects scaled evenly; a background stretched by a
// different amount on each axis has to be compared axis by axis. The path must name an object of
// the scene, as the result is used directly.
float scaleOf(Harness& h, const char* path) { return h.find(path)->transform().localScale().x; }

// The girl, the gift and the cake start away from the values of the 4:3 layout, so a test can tell
// a moved object from an untouched one. The scaler gives no match value and so keeps its default,
// which the band test expects to be 0 outside 4:3.
const char* kMiniGameScene = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]},
    {"name": "Bg"}, {"name": "Girl", "scale": 0.9}, {"name": "Gift", "position": [-3, -1, 0]},
    {"name": "Cake", "position": [4, 0, 0]},
    {"name": "Adapter", "components": [{"type": "MultiRezMiniGame", "canvasObjScale": "Canvas",
       "BgParent": "Bg", "charcter": "Girl", "giftpack": "Gift", "cakepack": "Cake"}]}]})";

// Everything an adapter may change, as one text to compare.
std::string layoutOf(Harness& h, const std::vector<const char*>& objects, const std::vector<const char*>& scalers) {
    // Building one string lets a single comparison cover the whole layout, and a failure prints
    // both layouts in full. Three decimals hide float noise between two routes to the same layout,
    // though a tiny negative value prints as -0.000 and so differs from 0.000.
    std::string out;
    auto add = [&](const char* name, Vec3 v) {
        char buf[96];
        // snprintf cuts the text at the buffer's size rather than running past it, so a much
        // longer object name would drop digits from the comparison.
        std::snprintf(buf, sizeof buf, "%s(%.3f %.3f %.3f) ", name, v.x, v.y, v.z);
        out += buf;
    };
    const cb::Camera* cam = h.world().mainCamera();
    // Not a position: the camera's size travels in x, and its x and y in the other two places. Its
    // depth is left out of the comparison.
    add("camera", {cam->orthographicSize, cam->transform().position().x, cam->transform().position().y});
    for (const char* name : objects) {
        add(name, h.find(name)->transform().localScale());
        add(name, h.find(name)->transform().localPosition());
    }
    // The match value rides in x, with zeros to fill the vector, so that scalers go through the
    // same formatter.
    for (const char* name : scalers) add(name, {h.get<cb::CanvasScaler>(name)->matchWidthOrHeight, 0, 0});
    return out;
}

}  // namespace

TEST(ScreenAspect, RoundsToTwoDecimalsHalvesToEven) {
    struct Case { int w, h; float want; const char* text; };
    // The 9x8 and 11x8 rows are exact ties: 1.125 goes down to 1.12 and 1.375 up to 1.38, as the
    // even last digit wins. Rounding halves upwards would give 1.13 for the first. The text drops
    // trailing zeros (1.5, not 1.50), and a height of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {1024, 768, 1.33f, "1.33"}, {2340, 1080, 2.17f, "2.17"}, {2400, 1080, 2.22f, "2.22"},
        {1620, 1080, 1.5f, "1.5"},  {9, 8, 1.12f, "1.12"},        {11, 8, 1.38f, "1.38"},
        {1920, 1080, 1.78f, "1.78"}, {100, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(game::roundedAspect(c.w, c.h), c.want);
        EXPECT_EQ(game::aspectText(game::roundedAspect(c.w, c.h)), c.text);
    }
}

TEST(MultiRez, BandsOfTheOrdinaryScenes) {
    struct Case {
        int w, h;
        bool notstreach;
        float size, share, loading, video, match, match1;
        std::vector<std::string> logs;  // after the ratio itself
    };
    // The rounded ratio picks the band: 2340 / 1080 is 2.1667, taken as 2.17, which gives a camera
    // size of 3.6, a share screen at 0.92 and the popups' scaler at 1. The same screen with
    // notstreach keeps the camera size but leaves the share screen and that scaler alone, and logs
    // nothing beyond the ratio.
    const Case cases[] = {
        {1000, 800, false, 4.7f, 1, 1, 1, 0.25f, 0.25f, {}},                             // 1.25
        {1024, 768, false, 4.7f, 0.6f, 0.65f, 0.88f, 0.5f, 0.25f, {"2048"}},             // 1.33
        {1620, 1080, false, 4.2f, 1, 1, 1, 0.25f, 0.25f, {}},                            // 1.5
        {1728, 1080, false, 4, 1, 1, 1, 0.25f, 0.25f, {}},                               // 1.6
        {1782, 1080, false, 3.8f, 1, 0.83f, 1, 0.25f, 0.25f, {}},                        // 1.65
        {1836, 1080, false, 3.6f, 1, 0.9f, 1, 0.25f, 0.25f, {}},                         // 1.7
        {2000, 1080, false, 3.5f, 1, 1, 1, 0.25f, 0.25f, {}},                            // 1.85
        {2340, 1080, false, 3.6f, 0.92f, 1, 1, 0.25f, 1, {"(0.60, 0.60, 0.60)", "2.2", "2.2"}},  // 2.17
        {2340, 1080, true, 3.6f, 1, 1, 1, 0.25f, 0.25f, {}},
        {2400, 1080, false, 3.6f, 0.6f, 1, 1, 0.25f, 1, {"(0.60, 0.60, 0.60)", "2.2"}},  // 2.22
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.notstreach ? " notstreach" : ""));
        Harness h = Harness::fromJson(multiRezScene(c.notstreach), {.screenWidth = c.w, .screenHeight = c.h});
        h.runFrames(2);
        EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(scaleOf(h, "Share"), c.share);
        EXPECT_FLOAT_EQ(scaleOf(h, "Loading"), c.loading);
        EXPECT_FLOAT_EQ(scaleOf(h, "Video"), c.video);
        EXPECT_FLOAT_EQ(h.get<cb::CanvasScaler>("Canvas")->matchWidthOrHeight, c.match);
        EXPECT_FLOAT_EQ(h.get<cb::CanvasScaler>("Popups")->matchWidthOrHeight, c.match1);
        // A band that places the share screen also brings it to y = 0.
        EXPECT_FLOAT_EQ(h.find("Share")->transform().localPosition().y, c.share != 1 || c.w == 1836 ? 0 : 2);
        // Only the 1.25 screen shifts the camera sideways. Its depth must stay at the scene's -10
        // in each band, so a move that rewrites the whole position has to carry z along.
        const Vec3 cam = h.world().mainCamera()->transform().position();
        EXPECT_FLOAT_EQ(cam.x, c.w == 1000 ? 0.65f : 0);
        EXPECT_FLOAT_EQ(cam.z, -10);
        // The ratio is logged first and the whole list is compared, so an extra debug line, a
        // missing one or a different order fails the row.
        std::vector<std::string> want{game::aspectText(game::roundedAspect(c.w, c.h))};
        want.insert(want.end(), c.logs.begin(), c.logs.end());
        EXPECT_EQ(h.log().texts(cb::LogLevel::Debug), want);
        EXPECT_EQ(h.services().device.sleepTimeout(), cb::DeviceInfo::kNeverSleep);
    }
}

TEST(MultiRez, EnablingAgainOnAFourThreeScreenSetsItsEnablingSize) {
    Harness h = Harness::fromJson(multiRezScene(false), {.screenWidth = 2048, .screenHeight = 1536});
    h.runFrames(1);
    EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, 4.7f);
    // Put back to full size by hand, so that finding 0.65 later proves the second enabling set it
    // again and it is not left over from the first layout.
    h.find("Loading")->transform().setLocalScale(1);
    auto* rez = h.get<MultiRez>("Adapter");
    rez->setEnabled(false);
    rez->setEnabled(true);
    // Read without running a frame: enabling has to apply its size within the call. It uses 4.8
    // here, where the first layout ended at 4.7 on the same screen.
    EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, 4.8f);
    EXPECT_FLOAT_EQ(scaleOf(h, "Loading"), 0.65f);
    EXPECT_FLOAT_EQ(rez->aspect, 1.33f);
}

TEST(MultiRez, WithoutItsOptionalObjectsOnlyTheCameraChanges) {
    // These widths give 1.33, 1.7, 2.17 and 2.22, bands that also change the share screen, the
    // loading object, the video or a scaler when those are set. Here the references are empty, so
    // the adapter has to skip each of them and still size the camera.
    for (int w : {1024, 1836, 2340, 2400}) {
        SCOPED_TRACE(w);
        Harness h = Harness::fromJson(R"({"objects": [
            {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"name": "Adapter", "components": [{"type": "MultiRez"}]}]})",
                                      {.screenWidth = w, .screenHeight = w == 1024 ? 768 : 1080});
        h.runFrames(2);
        EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, w == 1024 ? 4.7f : 3.6f);
    }
}

// A tablet turned on a scene (or a browser window resized) gets the layout of
// a scene opened at the new shape, whichever band it leaves.
TEST(ScreenAdapt, ATurnedScreenIsLaidOutAsOneThatStartedInItsShape) {
    struct Shape { int w, h; };
    // Each ordered pair of different shapes is tried, 20 per adapter, because a value set by one
    // band and not reset by the next shows only in one direction. The upright 768x1024 takes the
    // ratio below 1.
    const Shape shapes[] = {{768, 1024}, {1024, 768}, {1366, 1024}, {1920, 1080}, {2400, 1080}};
    struct Adapter { std::string scene; std::vector<const char*> objects, scalers; };
    // The name lists decide what is compared: an object that an adapter starts to change must be
    // added here, or a leftover in it goes unnoticed.
    const Adapter adapters[] = {
        {multiRezScene(false), {"Video", "Loading", "Share"}, {"Canvas", "Popups"}},
        {kMiniGameScene, {"Bg", "Girl", "Gift", "Cake"}, {"Canvas"}},
    };
    for (const Adapter& a : adapters) {
        for (const Shape& from : shapes) {
            for (const Shape& to : shapes) {
                if (from.w == to.w && from.h == to.h) continue;
                SCOPED_TRACE(testing::Message() << a.objects[0] << " " << from.w << "x" << from.h << " -> " << to.w
                                                << "x" << to.h);
                const std::string& scene = a.scene;
                Harness fresh = Harness::fromJson(scene, {.screenWidth = to.w, .screenHeight = to.h});
                fresh.runFrames(2);
                Harness turned = Harness::fromJson(scene, {.screenWidth = from.w, .screenHeight = from.h});
                turned.runFrames(2);
                // The fields are written directly, without setWindowSize, so the adapter has to
                // pick up the new shape within the single frame that follows.
                turned.world().screenWidth = to.w;
                turned.world().screenHeight = to.h;
                turned.runFrames(1);
                EXPECT_EQ(layoutOf(turned, a.objects, a.scalers), layoutOf(fresh, a.objects, a.scalers));
            }
        }
    }
}

TEST(MultiRezMiniGame, Bands) {
    struct Case { int w, h; float size; Vec3 bg; bool fourThree; };
    // The background is stretched unevenly in two bands, hence a vector per row. For 1782x1080 the
    // ratio is 1.65 and the scale (1.01, 1.05, 1.07). The flag stands for the whole 4:3 layout:
    // positions, the girl's scale and the scaler change together or not at all.
    const Case cases[] = {
        {1024, 768, 4.7f, {1, 1, 1}, true},           {1620, 1080, 4.2f, {1, 1, 1}, false},
        {1782, 1080, 3.8f, {1.01f, 1.05f, 1.07f}, false}, {1920, 1080, 3.6f, {1, 1, 1}, false},
        {2000, 1080, 3.5f, {1, 1, 1}, false},         {2400, 1080, 3.6f, {1.1f, 1.07f, 1.07f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Harness h = Harness::fromJson(kMiniGameScene, {.screenWidth = c.w, .screenHeight = c.h});
        h.runFrames(1);
        EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, c.size);
        const Vec3 bg = h.find("Bg")->transform().localScale();
        EXPECT_FLOAT_EQ(bg.x, c.bg.x);
        EXPECT_FLOAT_EQ(bg.y, c.bg.y);
        EXPECT_FLOAT_EQ(bg.z, c.bg.z);
        // In the 4:3 band the cake goes from (4, 0) to (4.3, -0.3) and the gift from (-3, -1) to
        // (-3.59, -1.3); in the others both stay where the scene put them.
        const Vec3 cake = h.find("Cake")->transform().position(), gift = h.find("Gift")->transform().position();
        EXPECT_FLOAT_EQ(cake.x, c.fourThree ? 4.3f : 4);
        EXPECT_FLOAT_EQ(cake.y, c.fourThree ? -0.3f : 0);
        EXPECT_FLOAT_EQ(gift.x, c.fourThree ? -3.59f : -3);
        EXPECT_FLOAT_EQ(gift.y, c.fourThree ? -1.3f : -1);
        EXPECT_FLOAT_EQ(scaleOf(h, "Girl"), c.fourThree ? 1 : 0.9f);
        EXPECT_FLOAT_EQ(h.get<cb::CanvasScaler>("Canvas")->matchWidthOrHeight, c.fourThree ? 1 : 0);
        EXPECT_TRUE(h.log().contains(game::aspectText(game::roundedAspect(c.w, c.h)), cb::LogLevel::Debug));
    }
}

TEST(TabletDetector, DiagonalAndShape) {
    struct Case { int w, h; float inches; bool tablet; };
    const Case cases[] = {
        {1920, 1200, 10.1f, true},   // a 16:10 tablet
        {2400, 1080, 6.7f, false},   // 2400 / 1080 truncates to 2
        {2048, 1536, 9.7f, true},
        {1280, 800, 6.0f, false},    // the shape of a tablet, the size of a phone
        {1080, 2400, 6.7f, false},   // held upright: the same phone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.inches << "in");
        Harness h;
        // Works the density back from the wanted diagonal: 1920x1200 has a diagonal of about 2264
        // pixels, and over 10.1 inches that makes about 224 dots per inch. The detector must then
        // arrive at 10.1 again.
        const float dpi = std::sqrt(float(c.w) * c.w + float(c.h) * c.h) / c.inches;
        // The numbers go into the device service while the harness keeps its default screen, so
        // the answers have to come from the device's own size and density.
        h.services().device.width = c.w;
        h.services().device.height = c.h;
        h.services().device.dotsPerInch = dpi;
        EXPECT_NEAR(TabletDetector::DeviceDiagonalSizeInInches(h.world()), c.inches, 1e-3f);
        EXPECT_EQ(TabletDetector::IsTablet(h.world()), c.tablet);
    }
    EXPECT_EQ(TabletDetector::diagonalInches(1920, 1200, 0), 0) << "unknown density";
    EXPECT_FALSE(TabletDetector::isTablet(1920, 1200, 0));
    // With both sides at 0 there is no shape to work out, so the answer has to be no without
    // dividing by the shorter side.
    EXPECT_FALSE(TabletDetector::isTablet(0, 0, 300));
}

// The kept canvas ---------------------------------------------------------------

namespace {
// The camera belongs to the scene and goes with it, while the canvas object stays. That is what
// leaves the canvas in need of a new camera after a load.
constexpr const char* kKept = R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "KeptCanvas", "components": [{"type": "Canvas"}, {"type": "CameraToCanvas", "canvas": "KeptCanvas"}]}]})";
}

TEST(CameraToCanvas, FollowsTheMainCameraAcrossLoads) {
    Harness h = Harness::fromJson(kKept);
    auto* canvas = h.get<cb::Canvas>("KeptCanvas");
    // Checked before any frame has run: building the scene is enough to switch the canvas to
    // camera space and hand it the camera.
    EXPECT_EQ(canvas->renderMode, cb::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera, h.world().mainCamera());
    h.runFrames(1);
    ASSERT_TRUE(h.world().loadSceneNow("OvenBake"));
    ASSERT_TRUE(canvas->alive()) << "kept across the load";
    // The main camera is now the one that came with the loaded scene, so equality here means the
    // canvas was given a new camera and does not still hold the old one.
    EXPECT_EQ(canvas->worldCamera, h.world().mainCamera());
    EXPECT_EQ(canvas->gameObject().scene(), &h.world().persistentScene());
}

TEST(CameraToCanvas, WithoutAMainCameraLogsItsLineAndTheGameGoesOn) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "KeptCanvas", "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                                              {"type": "CameraToCanvas", "canvas": "KeptCanvas"}]},
        {"name": "Lost", "components": [{"type": "CameraToCanvas"}]}]})");
    // One line from each component: the first has a canvas but finds no camera, the second has
    // neither.
    EXPECT_EQ(h.log().count("No main camera or canvas found in the scene."), 2);
    EXPECT_TRUE(h.log().contains("No main camera or canvas found in the scene.", cb::LogLevel::Error));
    auto* canvas = h.get<cb::Canvas>("KeptCanvas");
    EXPECT_EQ(canvas->worldCamera, nullptr);
    h.runFor(0.5);
    // A camera turning up later is taken at the next call; world space stays world space.
    cb::GameObject* cam = h.world().activeScene()->root().createChild("Main Camera");
    cam->AddComponent<cb::Camera>();
    h.get<CameraToCanvas>("KeptCanvas")->AssignCameraToCanvas();
    EXPECT_EQ(canvas->worldCamera, h.world().mainCamera());
    EXPECT_EQ(canvas->renderMode, cb::RenderMode::WorldSpace);
}

TEST(CameraToCanvas, ASceneOpenedAgainKeepsOneCanvas) {
    Harness h = Harness::fromJson(kKept);
    h.runFrames(1);
    for (int again = 0; again < 2; ++again) {
        cb::Scene& s = h.world().newEmptyScene("Again");
        cb::GameObject* dup = s.root().createChild("KeptCanvas");
        dup->AddComponent<cb::Canvas>();
        // A component added in code has no canvas at first; the field is filled in only once
        // AddComponent has returned, unlike in a scene read from JSON.
        dup->AddComponent<CameraToCanvas>()->canvas = dup->GetComponent<cb::Canvas>();
        h.runFrames(1);
    }
    int kept = 0;
    // Adds 1 for each match, as a bool counts as 0 or 1. If the newcomers were kept as well, the
    // two rounds would bring the count to 3.
    for (auto& g : h.world().persistentRoot().children()) kept += g->name() == "KeptCanvas";
    EXPECT_EQ(kept, 1);
}

// Grid pop-in ----------------------------------------------------------------------

TEST(GridPopup, ButtonsGrowTogetherEveryTimeItShows) {
    // B starts at scale 3 so that the zero found early on can only come from the popup, and the
    // final size shows that the authored scale plays no part. The grid starts inactive, so nothing
    // grows until the test shows it.
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "Grid", "active": false,
         "components": [{"type": "GridPopup", "Scale_value": [1.2, 1.1, 1], "grid_Buttons": ["Grid/A", "Grid/B"]}],
         "children": [{"name": "A"}, {"name": "B", "scale": 3}]}]})");
    h.setFps(50);
    // The second round begins with buttons left at full size by the first, so it passes only if
    // each showing sets them back to zero.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        h.find("Grid")->SetActive(true);
        // At 50 frames a second this is 7 frames, and the buttons must still be at zero. The next
        // 0.32 seconds add 16 more, by which time both have to be at exactly their final size; a
        // button that waited for the other would be late.
        h.runFor(0.14);
        for (const char* b : {"Grid/A", "Grid/B"}) EXPECT_FLOAT_EQ(scaleOf(h, b), 0) << b;
        h.runFor(0.32);
        for (const char* b : {"Grid/A", "Grid/B"}) {
            const Vec3 s = h.find(b)->transform().localScale();
            EXPECT_FLOAT_EQ(s.x, 1.2f);
            EXPECT_FLOAT_EQ(s.y, 1.1f);
            EXPECT_FLOAT_EQ(s.z, 1);
        }
        h.find("Grid")->SetActive(false);
    }
}

TEST(MultiRez, AResizedScreenIsLaidOutAtOnceAsIfTheSceneHadStartedOnIt) {
    // Each step: the window's new size; what the next frame draws (the
    // layout runs at the size change, its zero-time moves in that frame's
    // tween step, before the drawing), checked against a scene started
    // afresh on that screen.
    struct Size { int w, h; };
    // The first entry repeats the starting size, so a resize that changes nothing is covered too.
    // The 1000x1000 and 600x1000 windows are squarer than the narrowest shape allowed, so the
    // game's screen there is smaller than the window: 1000x750 and 600x450.
    const Size sizes[] = {{1920, 1080}, {1024, 768}, {2400, 1080}, {2340, 1080}, {1000, 1000}, {600, 1000}, {1728, 1080}};
    const cb::test::HarnessOptions app{.narrowestAspect = 4.0f / 3.0f, .bannerShare = 118.0f / 1080};
    auto opts = [&](Size s) {
        cb::test::HarnessOptions o = app;
        o.screenWidth = s.w;
        o.screenHeight = s.h;
        return o;
    };
    // This one world goes through all the sizes in turn, so whatever an earlier band fails to undo
    // is carried into the later comparisons. The fresh world is built anew at each step.
    Harness h = Harness::fromJson(multiRezScene(false), opts(sizes[0]));
    h.runFrames(2);
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        h.world().setWindowSize(s.w, s.h);
        EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize,
                        game::bandSize(game::roundedAspect(h.world())))
            << "the camera at once, before any frame";
        h.runFrames(1);
        Harness fresh = Harness::fromJson(multiRezScene(false), opts(s));
        fresh.runFrames(2);
        EXPECT_EQ(h.world().screenWidth, fresh.world().screenWidth);
        EXPECT_EQ(h.world().screenHeight, fresh.world().screenHeight);
        // The reserved strip depends on the shape as well, and it changes the camera's view, so it
        // has to be worked out again on a resize like the rest.
        EXPECT_FLOAT_EQ(h.world().reservedBottom, fresh.world().reservedBottom);
        EXPECT_FLOAT_EQ(h.world().mainCamera()->orthographicSize, fresh.world().mainCamera()->orthographicSize);
        const Vec3 a = h.world().mainCamera()->transform().position(), b = fresh.world().mainCamera()->transform().position();
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        for (const char* o : {"Share", "Loading", "Video"}) EXPECT_FLOAT_EQ(scaleOf(h, o), scaleOf(fresh, o)) << o;
        EXPECT_FLOAT_EQ(h.find("Share")->transform().localPosition().y, fresh.find("Share")->transform().localPosition().y);
        for (const char* c : {"Canvas", "Popups"})
            EXPECT_FLOAT_EQ(h.get<cb::CanvasScaler>(c)->matchWidthOrHeight, fresh.get<cb::CanvasScaler>(c)->matchWidthOrHeight) << c;
    }
}

TEST(MultiRez, TheBannerStripIsKeptWholeUpToTheWidestShapeAndInPartBeyond) {
    // Up to 2.4:1 the whole strip is kept. A longer screen keeps only as much
    // as leaves the view as wide as the widest one (where things sent away
    // go), and none once even the bare screen is wider.
    enum Kept { Whole, InPart, None };
    struct Case { int w, h; Kept kept; };
    const Case cases[] = {{1024, 768, Whole}, {1280, 800, Whole},  {1920, 1080, Whole}, {2340, 1080, Whole},
                          {2592, 1080, Whole}, {2700, 1080, InPart}, {3000, 1080, None}};
    // The limit comes from the 2.4:1 screen with its strip kept: a size of 3.6 times 2.4 is 8.64,
    // and dividing by the 0.891 of the height left above the strip gives 9.70.
    const float share = 118.0f / 1080, widest = game::widestHalfWidth(share);
    EXPECT_NEAR(widest, 9.70f, 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Harness h = Harness::fromJson(
            multiRezScene(false), {.screenWidth = c.w, .screenHeight = c.h, .narrowestAspect = 4.0f / 3.0f, .bannerShare = share});
        h.runFrames(2);
        const cb::Camera& cam = *h.world().mainCamera();
        // The camera's aspect is that of the view above the strip, so a taller strip makes the
        // view wider. At size 3.6, a 2700x1080 screen is 9.0 wide on its own and can keep about
        // 0.072 of its height before reaching 9.70; 3000x1080 is already at 10.0, which leaves no
        // room for a strip.
        const float halfW = cam.orthographicSize * cam.aspect(), kept = h.world().reservedBottom;
        switch (c.kept) {
            case Whole:
                EXPECT_FLOAT_EQ(kept, share);
                // The small margin is for rounding, as the 2592x1080 row lands right on the limit.
                EXPECT_LE(halfW, widest * 1.001f) << "what was sent away would come back into view";
                break;
            case InPart:
                EXPECT_GT(kept, 0);
                EXPECT_LT(kept, share);
                // Equality and not just a bound: the strip has to take all the room there is up to
                // the limit, and no more.
                EXPECT_NEAR(halfW, widest, 0.01f);
                break;
            case None:
                EXPECT_FLOAT_EQ(kept, 0);
                break;
        }
    }
}

TEST(World, ASquarerWindowShowsTheGameOnABandAcrossItsMiddle) {
    struct Case { int w, h; int sw, sh, left, bottom; };
    // A window squarer than 4:3 keeps its full width and gives up height: 1000x1000 shows
    // 1000x750, and the 250 left over are split into 125 below and 125 above. Windows of 4:3 or
    // wider are used whole, with no offset.
    const Case cases[] = {
        {1920, 1080, 1920, 1080, 0, 0}, {1024, 768, 1024, 768, 0, 0}, {1000, 1000, 1000, 750, 0, 125},
        {600, 1000, 600, 450, 0, 275},  {1000, 800, 1000, 750, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        cb::World::Options o;
        o.narrowestAspect = 4.0f / 3.0f;
        cb::World w(o);
        w.setWindowSize(c.w, c.h);
        EXPECT_EQ(w.screenWidth, c.sw);
        EXPECT_EQ(w.screenHeight, c.sh);
        EXPECT_EQ(w.screenLeft(), c.left);
        EXPECT_EQ(w.screenBottom(), c.bottom);
        // A point 5 above the band's lower edge must come out at y = 5, so input given in window
        // coordinates has the bottom offset taken off before the game uses it.
        const cb::Vec2 p = w.windowToScreen({10, static_cast<float>(c.bottom) + 5});
        EXPECT_FLOAT_EQ(p.x, 10);
        EXPECT_FLOAT_EQ(p.y, 5);
    }
}

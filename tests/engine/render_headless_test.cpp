// The headless backend draws a real frame: a PNG of the screen's size with the
// sprite's colour where the sprite is, the camera's colour around it, UI on
// top and text from the bundled font.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/platform/Backend.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

// Builds the scene, lets the main loop present one frame and save its exit shot, then reads the
// PNG back and checks pixels, so drawing, layout and saving are tested together. The font file
// found by Assets goes to the backend, which has to be made before the loop.
TEST(HeadlessRenderTest, ScreenshotShowsTheSceneAtTheScreenSize) {
    cbtest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto red = cbtest::solidSprite(dir.path / "red.png", 100, 100, 230, 40, 50);  // 1 world unit

    World::Options o;
    o.screenWidth = 320;
    o.screenHeight = 180;
    World w(o);
    Scene& s = w.newEmptyScene("Tiny");
    GameObject* cam = s.root().createChild("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    auto* camera = addComp<Camera>(cam, "Camera");
    camera->orthographicSize = 1;  // 90 px per unit at 180 px high
    camera->backgroundColor = Color::hex(0x2040A0);
    GameObject* cake = s.root().createChild("Cake");
    addComp<SpriteRenderer>(cake, "SpriteRenderer")->sprite = red.get();

    GameObject* canvas = s.root().createChild("Canvas");
    addComp<Canvas>(canvas, "Canvas");
    addComp<RectTransform>(canvas, "RectTransform");
    GameObject* badge = canvas->createChild("Badge");
    auto* rt = addComp<RectTransform>(badge, "RectTransform");
    // Pins the badge's lower left corner to the canvas's. UI heights run upwards and pixel rows
    // downwards, so its 40 px cover rows 140 to 179, which is why the check below reads row 180 -
    // 20.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {40, 40};
    addComp<Image>(badge, "Image")->color = Color::hex(0x30C050);
    GameObject* label = canvas->createChild("Label");
    auto* lrt = addComp<RectTransform>(label, "RectTransform");
    // The same for the top-right corner: the label covers columns 200 to 319 and rows 0 to 49, the
    // area searched for white later.
    lrt->anchorMin = lrt->anchorMax = lrt->pivot = {1, 1};
    lrt->sizeDelta = {120, 50};
    auto* text = addComp<Text>(label, "Text");
    text->text = "Hi!";
    text->fontSize = 40;

    Assets assets;
    const Font* font = assets.font("Quicksand-Bold");
    ASSERT_NE(font, nullptr) << "the build copies the bundled font";
    std::string why;
    auto backend = makeHeadlessBackend(320, 180, font->file, why);
    ASSERT_TRUE(backend) << why;
    LoopOptions lo;
    lo.seconds = 0;  // one frame, then the exit shot
    lo.screenshotDir = dir.path.string();
    MainLoop loop(w, *backend, lo);
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(loop.framesPresented(), 1);

    std::filesystem::path shot;
    // The folder holds red.png too, so the shot is picked out by the start of its name.
    for (auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("0001_Tiny_", 0) == 0) shot = e.path();
    ASSERT_FALSE(shot.empty()) << "the shot is named by number, scene and time";
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // PNGs may load in different pixel layouts; the conversion settles on one before pixel() reads
    // it.
    SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->w, 320);
    EXPECT_EQ(px->h, 180);
    auto near = [](cbtest::Rgba p, int r, int g, int b) {
        return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
    };
    EXPECT_TRUE(near(cbtest::pixel(px, 160, 90), 230, 40, 50)) << "the sprite at the centre";
    // The cake is 90 px wide round (160, 90), so it reaches 45 px each way: 40 off lies on it and
    // 50 off, on the next line, lies beside it.
    EXPECT_TRUE(near(cbtest::pixel(px, 160 + 40, 90 - 40), 230, 40, 50)) << "90 px wide";
    EXPECT_TRUE(near(cbtest::pixel(px, 160 + 50, 90), 0x20, 0x40, 0xA0)) << "the camera's colour beside it";
    EXPECT_TRUE(near(cbtest::pixel(px, 20, 180 - 20), 0x30, 0xC0, 0x50)) << "the UI image in its corner";
    // Counts near-white pixels, since the shapes and soft edges of the letters give no single
    // pixel to rely on; nothing else in the scene is white.
    int white = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 320 - 120; x < 320; ++x) white += near(cbtest::pixel(px, x, y), 255, 255, 255);
    EXPECT_GT(white, 40) << "the text is drawn in the top-right corner";
    SDL_FreeSurface(px);
}

// Backgrounds have no alpha channel and are copied, not blended, when drawn
// whole and upright; faded or turned they still blend with what is behind.
TEST(HeadlessRenderTest, OpaquePicturesStillFadeAndTurn) {
    cbtest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::filesystem::path file = dir.path / "wall.png";
    {
        // Three bytes a pixel and no alpha, so the PNG is saved without an alpha channel.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 240, 0, 0));
        IMG_SavePNG(s, file.string().c_str());
        SDL_FreeSurface(s);
    }
    Sprite wall;
    wall.id = wall.name = "wall";
    wall.file = file.string();
    wall.width = wall.height = 100;
    wall.pixelsPerUnit = 100;

    struct Case {
        float alpha, angle;
        int centreR;       // red at the centre
        bool cornerWall;   // the picture's own corner shows the picture
    };
    // Half alpha mixes 240 red and the camera's 240 blue to 120 each; at the centre red and blue
    // add up to 240 in every row, which the blue check uses.
    const Case cases[] = {{1, 0, 240, true}, {0.5f, 0, 120, true}, {1, 45, 240, false}};
    std::string why;
    auto backend = makeHeadlessBackend(180, 180, "", why);
    ASSERT_TRUE(backend) << why;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << ", angle " << c.angle);
        World::Options o;
        o.screenWidth = o.screenHeight = 180;
        World w(o);
        Scene& s = w.newEmptyScene("Wall");
        GameObject* cam = s.root().createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* camera = addComp<Camera>(cam, "Camera");
        camera->orthographicSize = 1;  // 90 px per unit
        camera->backgroundColor = Color::hex(0x0000F0);
        GameObject* g = s.root().createChild("Wall");
        g->transform().setLocalEulerAngles({0, 0, c.angle});
        auto* sr = addComp<SpriteRenderer>(g, "SpriteRenderer");
        sr->sprite = &wall;
        sr->color.a = c.alpha;
        w.setRenderer(&backend->renderer());
        w.frame(1.0 / 60);
        SDL_Surface* raw = backend->renderer().readPixels();
        ASSERT_NE(raw, nullptr);
        SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(px, nullptr);
        // 42 px out both ways lies within the upright wall, which reaches 45. Turned by 45
        // degrees, its edge is where the two offsets add up to 45 * 1.414, about 64; here they add
        // up to 84, so the background shows.
        const cbtest::Rgba centre = cbtest::pixel(px, 90, 90), corner = cbtest::pixel(px, 90 - 42, 90 - 42);
        EXPECT_NEAR(centre.r, c.centreR, 4);
        EXPECT_NEAR(centre.b, 240 - c.centreR, 4) << "the camera's blue shows through a faded wall";
        // Compares two truths: the corner must match the wall's colour when upright and must not
        // when turned.
        EXPECT_EQ(std::abs(corner.r - c.centreR) <= 4, c.cornerWall) << "a turned wall leaves its corners to what is behind";
        EXPECT_FALSE(corner.r < 20 && corner.g < 20 && corner.b < 20) << "never black";
        SDL_FreeSurface(px);
        // The backend lives on into the next case while this world ends here, so the two are
        // parted first.
        w.setRenderer(nullptr);
    }
}

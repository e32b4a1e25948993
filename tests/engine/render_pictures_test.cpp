// Pictures on the renderer's side: released with the last scene that uses
// them, kept by objects that survive the load, made at the size they are
// drawn, and backdrops kept only where they show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/ImagePreload.h"
#include "engine/render/internal/PictureStretch.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

namespace {

std::unique_ptr<Backend> headless(int w, int h) {
    std::string why;
    auto b = makeHeadlessBackend(w, h, "", why);
    EXPECT_TRUE(b) << why;
    return b;
}

GameObject* spriteObject(Scene& s, const char* name, const Sprite* sp) {
    GameObject* g = s.root().createChild(name);
    addComp<SpriteRenderer>(g, "SpriteRenderer")->sprite = sp;
    return g;
}

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0 / 60);
}

}  // namespace

TEST(RenderPictures, ReleasedWithTheirLastSceneKeptByObjectsThatSurviveTheLoad) {
    cbtest::TempDir dir;
    auto kept = cbtest::solidSprite(dir.path / "kept.png", 64, 64, 200, 40, 40);
    auto left = cbtest::solidSprite(dir.path / "left.png", 64, 64, 40, 200, 40);
    auto shared = cbtest::solidSprite(dir.path / "shared.png", 64, 64, 40, 40, 200);
    auto backend = headless(320, 180);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();

    World w;
    w.setRenderer(&r);
    Scene& first = w.newEmptyScene("First");
    addComp<Camera>(first.root().createChild("Main Camera"), "Camera");
    GameObject* survivor = spriteObject(first, "Survivor", kept.get());
    spriteObject(first, "Leaves", left.get());
    GameObject* hidden = spriteObject(first, "HiddenSurvivor", shared.get());
    frames(w, 1);
    for (const auto* sp : {kept.get(), left.get(), shared.get()})
        EXPECT_GT(r.pictureSize(sp->file).w, 0) << sp->file << " drawn in the first scene";

    // One kept object is drawn, one is inactive: both keep their pictures.
    w.DontDestroyOnLoad(*survivor);
    w.DontDestroyOnLoad(*hidden);
    hidden->SetActive(false);
    Scene& second = w.newEmptyScene("Second");
    addComp<Camera>(second.root().createChild("Main Camera"), "Camera");
    frames(w, 1);
    EXPECT_GT(r.pictureSize(kept->file).w, 0);
    EXPECT_GT(r.pictureSize(shared->file).w, 0) << "an inactive kept object still holds its picture";
    EXPECT_EQ(r.pictureSize(left->file).w, 0) << "its only scene is gone";
    EXPECT_EQ(r.stats().textures, 2);

    // A released picture comes back when something draws it again.
    spriteObject(second, "Back", left.get());
    frames(w, 1);
    EXPECT_GT(r.pictureSize(left->file).w, 0);
}

// A picture drawn larger than its file is made at the size it is drawn too, up
// to half again its file's size: a copy the renderer scales is blended through
// temporary surfaces every frame.
TEST(RenderPictures, MadeAtTheirDrawnSizeAboveTheFileUpToHalfAgain) {
    cbtest::TempDir dir;
    auto sp = cbtest::solidSprite(dir.path / "small.png", 64, 64, 200, 40, 40);
    auto backend = headless(640, 360);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();
    World w;
    w.setRenderer(&r);
    Scene& s = w.newEmptyScene("S");
    addComp<Camera>(s.root().createChild("Main Camera"), "Camera");
    GameObject* g = spriteObject(s, "Big", sp.get());
    const auto settle = [&](int want) {
        for (int i = 0; i < 400 && r.pictureSize(sp->file).w != want; ++i) {
            frames(w, 1);
            SDL_Delay(1);
        }
        return r.pictureSize(sp->file);
    };
    frames(w, 1);
    const SdlRenderer::Size first = settle(-1);  // whatever it settles at, drawn at scale 1
    ASSERT_GT(first.w, 0);
    const float perScale = static_cast<float>(first.w);
    struct Case { float drawnOverFile; int made; };
    for (const Case c : {Case{1.25f, 80}, Case{4.0f, 96}}) {
        SCOPED_TRACE(c.drawnOverFile);
        g->transform().setLocalScale(c.drawnOverFile * 64.0f / perScale);
        const SdlRenderer::Size made = settle(c.made);
        EXPECT_NEAR(made.w, c.made, 1);
        EXPECT_NEAR(made.h, c.made, 1);
    }
}

namespace {
// A picture with edges everywhere, so a shift or a cut shows.
SDL_Surface* checker(int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool on = ((x / 7) + (y / 5)) % 2 == 0;
            auto* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = static_cast<Uint8>(on ? 230 : 40 + x % 200);
            px[1] = static_cast<Uint8>(on ? 60 + y % 180 : 120);
            px[2] = static_cast<Uint8>((x * 3 + y * 5) % 256);
            px[3] = 255;
        }
    return s;
}

int largestDifference(SDL_Surface* a, SDL_Surface* b, int bx, int by) {
    int most = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            for (int k = 0; k < 4; ++k) {
                const int pa = static_cast<Uint8*>(a->pixels)[y * a->pitch + x * 4 + k];
                const int pb = static_cast<Uint8*>(b->pixels)[(y + by) * b->pitch + (x + bx) * 4 + k];
                most = std::max(most, std::abs(pa - pb));
            }
    return most;
}
}  // namespace

// A window of a scaled picture is what scaling the whole picture gives there,
// up, down and at its own size, at the edges and inside.
TEST(RenderPictures, AWindowOfAScaledPictureIsThatPartOfTheWholeScaled) {
    SDL_Surface* file = checker(97, 61, SDL_PIXELFORMAT_ARGB8888);
    struct Case { int w, h; SDL_Rect win; };
    for (const Case c : {Case{150, 90, {0, 0, 40, 30}}, Case{150, 90, {57, 33, 93, 57}}, Case{150, 90, {20, 10, 70, 50}},
                         Case{40, 30, {5, 4, 30, 20}}, Case{97, 61, {10, 10, 60, 40}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.win.x) + "," +
                     std::to_string(c.win.y));
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, file->format->format);
        ASSERT_EQ(SDL_SoftStretchLinear(file, nullptr, whole, nullptr), 0);
        // Only the file pixels the window reads, as the decoder passes them.
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        stretchSourceSpan(file->w, c.w, c.win.x, c.win.w, x0, x1);
        stretchSourceSpan(file->h, c.h, c.win.y, c.win.h, y0, y1);
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, file->format->format);
        SDL_SetSurfaceBlendMode(file, SDL_BLENDMODE_NONE);
        const SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
        SDL_BlitSurface(file, &from, part, nullptr);
        SDL_Surface* win = SDL_CreateRGBSurfaceWithFormat(0, c.win.w, c.win.h, 32, file->format->format);
        stretchWindow(part, x0, y0, file->w, file->h, c.w, c.h, c.win.x, c.win.y, win);
        EXPECT_LE(largestDifference(win, whole, c.win.x, c.win.y), 1);
        for (SDL_Surface* s : {whole, part, win}) SDL_FreeSurface(s);
    }
    SDL_FreeSurface(file);
}

// A backdrop (no alpha channel) much larger than the screen keeps only the
// part that shows; moved so that more shows, it is made again to cover it.
// Either way the screen shows what the whole picture, scaled, would show.
TEST(RenderPictures, BackdropsKeepThePartThatShowsAndGrowWhenMoreShows) {
    cbtest::TempDir dir;
    const std::string file = (dir.path / "backdrop.png").string();
    {
        SDL_Surface* argb = checker(1024, 512, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0);
        ASSERT_EQ(IMG_SavePNG(rgb, file.c_str()), 0);
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(argb);
    }
    Sprite sp;
    sp.id = sp.name = "backdrop";
    sp.file = file;
    sp.width = 1024;
    sp.height = 512;
    sp.pixelsPerUnit = 100;
    struct View {
        std::unique_ptr<Backend> backend;
        std::unique_ptr<World> world;
        GameObject* backdrop = nullptr;
    };
    const auto view = [&](bool whole) {
        World::Options o;
        o.screenWidth = 320;
        o.screenHeight = 180;
        View v{headless(320, 180), std::make_unique<World>(o), nullptr};
        v.backend->renderer().setFullSizePictures(whole);
        v.world->setRenderer(&v.backend->renderer());
        Scene& s = v.world->newEmptyScene("S");
        Camera* cam = addComp<Camera>(s.root().createChild("Main Camera"), "Camera");
        v.backdrop = spriteObject(s, "Backdrop", &sp);
        // Drawn a tenth larger than its file: scaled on every draw when kept whole.
        v.backdrop->transform().setLocalScale(1.1f * 100.0f / cam->pixelsPerUnit());
        return v;
    };
    View cut = view(false), whole = view(true);
    const auto settle = [](View& v) {
        for (int i = 0; i < 6; ++i) {
            frames(*v.world, 5);
            v.backend->renderer().preload().waitIdle();
        }
        return v.backend->renderer().readPixels();
    };
    for (const Vec2 at : {Vec2{0, 0}, Vec2{5.0f, -3.0f}}) {  // then 90 and 54 pixels off: past the margin
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        cut.backdrop->transform().setLocalPosition({at.x, at.y, 0});
        whole.backdrop->transform().setLocalPosition({at.x, at.y, 0});
        SDL_Surface* a = settle(cut);
        SDL_Surface* b = settle(whole);
        ASSERT_TRUE(a && b);
        EXPECT_LE(largestDifference(a, b, 0, 0), 1);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        const SdlRenderer::Size kept = cut.backend->renderer().pictureSize(file);
        EXPECT_GT(kept.w, 320) << "the screen and a margin";
        EXPECT_LT(kept.w * kept.h, 1126 * 563 / 2) << "far less than the whole picture";
    }
}

// The album's picture of a few objects, taken on one frame and made on another
// thread after the objects are gone, is the picture drawing them at once gives:
// the same cut, the same pixels (turned, faded and overlapping included).
TEST(RenderPictures, ObjectsDrawnLaterOnAnotherThreadAreTheObjectsDrawnNow) {
    cbtest::TempDir dir;
    const std::string file = (dir.path / "checker.png").string();
    SDL_Surface* pattern = checker(64, 48, SDL_PIXELFORMAT_ABGR8888);
    IMG_SavePNG(pattern, file.c_str());
    SDL_FreeSurface(pattern);
    Sprite check;
    check.id = check.name = "checker";
    check.file = file;
    check.width = 64;
    check.height = 48;
    check.pixelsPerUnit = 36;  // drawn one to one on this screen
    auto solid = cbtest::solidSprite(dir.path / "solid.png", 40, 40, 30, 200, 90, 36);

    auto backend = headless(640, 360);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();
    r.setFullSizePictures(true);  // both ways draw from the file's own pixels
    World w;
    w.setRenderer(&r);
    Scene& s = w.newEmptyScene("S");
    addComp<Camera>(s.root().createChild("Main Camera"), "Camera");
    GameObject* cake = s.root().createChild("Cake");
    spriteObject(s, "Elsewhere", solid.get())->transform().setLocalPosition({-20, 0, 0});
    GameObject* base = cake->createChild("Base");
    addComp<SpriteRenderer>(base, "SpriteRenderer")->sprite = &check;
    GameObject* turned = cake->createChild("Turned");
    addComp<SpriteRenderer>(turned, "SpriteRenderer")->sprite = &check;
    turned->transform().setLocalPosition({1.5f, 0.8f, 0});
    turned->transform().setLocalEulerAngles({0, 0, 30});
    GameObject* faded = cake->createChild("Faded");
    auto* fade = addComp<SpriteRenderer>(faded, "SpriteRenderer");
    fade->sprite = solid.get();
    fade->setAlpha(0.5f);
    faded->transform().setLocalPosition({0.4f, -0.3f, 0});
    frames(w, 2);

    SDL_Surface* now = r.drawObjects(w, *cake);
    LaterPicture later = r.drawObjectsLater(w, *cake);
    LaterPicture small = r.drawObjectsLater(w, *cake);
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(later);
    EXPECT_EQ(later.w, now->w);
    EXPECT_EQ(later.h, now->h);
    EXPECT_LT(now->w, 640) << "cut to the objects, the one elsewhere left out";

    w.newEmptyScene("Next");  // the objects go before the picture is made
    frames(w, 1);
    SDL_Surface* made = nullptr;
    std::thread([&] { made = later.make(0); }).join();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->w, now->w);
    ASSERT_EQ(made->h, now->h);
    EXPECT_LE(largestDifference(made, now, 0, 0), 2);
    EXPECT_GT(cbtest::pixel(made, made->w / 2, made->h / 2).a, 0);
    SDL_FreeSurface(made);

    // Asked for at most half its size, it is drawn at that size: the whole
    // picture scaled down, not a part of it.
    const int side = std::max(now->w, now->h) / 2;
    SDL_Surface* half = small.make(side);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(std::max(half->w, half->h), side);
    EXPECT_NEAR(half->w, now->w / 2, 1);
    EXPECT_NEAR(half->h, now->h / 2, 1);
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, half->w, half->h, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_EQ(SDL_SoftStretchLinear(now, nullptr, scaled, nullptr), 0);
    long long off = 0;
    for (int y = 0; y < half->h; ++y)
        for (int x = 0; x < half->w; ++x) {
            const cbtest::Rgba a = cbtest::pixel(half, x, y), b = cbtest::pixel(scaled, x, y);
            off += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
        }
    EXPECT_LT(static_cast<double>(off) / (4.0 * half->w * half->h), 12.0) << "on average within 12 of 255";
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(half);
    SDL_FreeSurface(now);
    w.setRenderer(nullptr);
}

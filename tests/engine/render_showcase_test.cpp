// A scene that uses every kind of drawing (sprites rotated, tilted, mirrored
// and tinted; a skinned mesh; frame animation; particles; UI images, filled
// bars, text and buttons) drawn headless. Set CB_RENDER_SHOTS=DIR to keep
// the picture for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "render_test_util.h"
#include "support/Harness.h"

using namespace cb;

TEST(ShowcaseRenderTest, EveryKindOfDrawingShows) {
    std::ifstream in(std::string(CB_TEST_FIXTURES) + "/render_showcase.json");
    ASSERT_TRUE(in) << "fixture missing";
    std::stringstream text;
    text << in.rdbuf();
    test::HarnessOptions o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    auto h = Harness::fromJson(text.str(), o, "Showcase");
    h.find("Dress/Hem")->transform().setLocalPosition({0.7f, -1.3f, 0});  // bend the mesh

    Assets assets;
    std::string why;
    auto backend = makeHeadlessBackend(1280, 720, assets.font("Quicksand-Bold")->file, why);
    ASSERT_TRUE(backend) << why;
    h.world().setRenderer(&backend->renderer());
    h.runFor(1.0);
    const SdlRenderer::Stats st = backend->renderer().stats();
    EXPECT_GE(st.texts, 2);
    EXPECT_GE(st.drawCalls, 12);
    SDL_Surface* px = backend->renderer().readPixels();
    h.world().setRenderer(nullptr);
    ASSERT_NE(px, nullptr);
    if (const char* dir = std::getenv("CB_RENDER_SHOTS")) IMG_SavePNG(px, (std::string(dir) + "/showcase.png").c_str());

    auto near = [](cbtest::Rgba p, unsigned rgb, int tol) {
        return std::abs(p.r - int((rgb >> 16) & 255)) <= tol && std::abs(p.g - int((rgb >> 8) & 255)) <= tol &&
               std::abs(p.b - int(rgb & 255)) <= tol;
    };
    // The Play button: a blue rect tilted by 8 degrees, 100 px below the centre.
    EXPECT_TRUE(near(cbtest::pixel(px, 554, 448), 0x7DB9FF, 4));
    // The yellow title text near the top centre.
    int yellow = 0;
    for (int y = 25; y < 120; ++y)
        for (int x = 400; x < 880; ++x) yellow += near(cbtest::pixel(px, x, y), 0xFFD95A, 12);
    EXPECT_GT(yellow, 500);
    SDL_FreeSurface(px);
}

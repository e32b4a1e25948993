// The sprites the game ships are palette pictures shrunk from the full-colour
// drawings at build time: each must still look like its drawing, pixel for
// pixel, so a quality floor set too low (banding, lost outlines, a colour
// gone) fails here rather than on a child's screen. And no drawing runs past
// its own canvas, where it would end in a straight cut.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {
namespace fs = std::filesystem;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!loaded) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Difference {
    double mean = 0;        // of each pixel's worst channel, 0..255
    double farShare = 0;    // pixels off by more than a fifth of the range
};

// Colours are compared as they blend (weighted by their alpha), so an
// invisible pixel's colour does not count and a visible edge's does.
Difference compare(const SDL_Surface& a, const SDL_Surface& b) {
    double sum = 0;
    long far = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x, pa += 4, pb += 4) {
            int worst = std::abs(pa[3] - pb[3]);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pa[c] * pa[3] - pb[c] * pb[3]) / 255);
            sum += worst;
            far += worst > 51;
        }
    }
    const double n = double(a.w) * a.h;
    return {sum / n, far / n};
}
}  // namespace

TEST(PaletteArt, EveryShippedSpriteMatchesItsDrawing) {
    const fs::path full = CB_ART_FULL_DIR;
    const fs::path shipped = fs::path(CB_DEFAULT_ASSET_DIR) / "sprites";
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(full)) {
        if (entry.path().extension() != ".png") continue;
        const fs::path rel = fs::relative(entry.path(), full);
        SCOPED_TRACE(rel.string());
        Surface original = loadRgba(entry.path());
        Surface small = loadRgba(shipped / rel);
        ASSERT_TRUE(original && small) << IMG_GetError();
        ASSERT_EQ(original->w, small->w);
        ASSERT_EQ(original->h, small->h);
        const Difference d = compare(*original, *small);
        EXPECT_LE(d.mean, 2.5);
        EXPECT_LE(d.farShare, 0.002);
        EXPECT_LT(fs::file_size(shipped / rel), fs::file_size(entry.path()) + 1);
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

// A drawing that runs past its canvas shows a straight cut where the canvas
// ends (a stand's foot, a plate's rim, the tips of a crack). Such an edge is
// partly covered: some of its pixels opaque, not all. Pictures meant to fill
// their canvas (backgrounds, panels) cover an edge nearly whole.
TEST(PaletteArt, NoDrawingIsCutByItsCanvas) {
    const fs::path full = CB_ART_FULL_DIR;
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(full)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(fs::relative(entry.path(), full).string());
        Surface s = loadRgba(entry.path());
        ASSERT_TRUE(s) << IMG_GetError();
        auto alpha = [&](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
        struct Edge { const char* name; int length; int x0, y0, dx, dy; };
        const Edge edges[] = {{"top", s->w, 0, 0, 1, 0},
                              {"bottom", s->w, 0, s->h - 1, 1, 0},
                              {"left", s->h, 0, 0, 0, 1},
                              {"right", s->h, s->w - 1, 0, 0, 1}};
        for (const Edge& e : edges) {
            int opaque = 0;
            for (int i = 0; i < e.length; ++i) opaque += alpha(e.x0 + i * e.dx, e.y0 + i * e.dy) > 128;
            const bool filled = opaque >= e.length * 9 / 10;
            EXPECT_TRUE(opaque == 0 || filled) << e.name << " edge: " << opaque << " of " << e.length << " pixels drawn";
        }
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

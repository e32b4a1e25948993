// Pictures of the real scenes: the scene the loading screen announces has its
// pictures decoded ahead, pictures kept at the size they are drawn look like
// the full-size pictures drawn scaled, and a skinned mesh or a turned picture
// shown from its kept drawing looks like one drawn afresh every frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/ImagePreload.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SkinnedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/doll/DollDressShape.h"
#include "game/station/CrossScene.h"

using namespace cb;

namespace {

std::unique_ptr<Backend> headless(int w, int h) {
    std::string why;
    auto b = makeHeadlessBackend(w, h, "", why);
    EXPECT_TRUE(b) << why;
    return b;
}

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0 / 60);
}

World::Options screen(const Registry& types, int w, int h) {
    World::Options o;
    o.registry = &types;
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

// How far two frames are apart: the mean difference per channel, and how
// many channels differ by `far` or more.
struct Apart {
    double mean = 0;
    long long far = 0;
};
Apart apart(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int far) {
    Apart out;
    long long sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        sum += d;
        if (d >= far) ++out.far;
    }
    out.mean = a.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(a.size());
    return out;
}

std::vector<Uint8> pixels(const SdlRenderer& r) {
    SDL_Surface* px = r.readPixels();
    EXPECT_NE(px, nullptr);
    if (!px) return {};
    const auto* p = static_cast<const Uint8*>(px->pixels);
    std::vector<Uint8> out(p, p + static_cast<size_t>(px->pitch) * px->h);
    SDL_FreeSurface(px);
    return out;
}

}  // namespace

TEST(ScenePictures, TheAnnouncedScenesPicturesAreReadyWhenItOpens) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    auto backend = headless(1280, 800);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();
    World::Options o;
    o.registry = &types;
    o.screenWidth = 1280;
    o.screenHeight = 800;

    // Without a word ahead, the scene's first frame decodes its pictures itself.
    {
        World w(o);
        w.setRenderer(&r);
        ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
        frames(w, 1);
        ASSERT_TRUE(w.loadSceneNow("OvenBake"));
        frames(w, 1);
        EXPECT_GT(r.stats().decodes, 0);
    }
    {
        World w(o);
        w.setRenderer(&r);
        ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
        w.prepareScene("BatterMake");
        frames(w, 1);
        r.preload().waitIdle();  // the loading screen's time, without a clock
        ASSERT_TRUE(w.loadSceneNow("BatterMake"));
        frames(w, 1);
        EXPECT_EQ(r.stats().decodes, 0) << "every picture of the first frame was decoded ahead";
        EXPECT_GT(r.stats().textures, 5);
    }
    log::setLevel(LogLevel::Info);
}

// Every scene change the game asks for (not only those a loading screen
// announces) waits for the next scene's pictures, so the frame that opens it
// and those after it decode none themselves.

// Two renderers in one process (two games side by side, a test beside a
// game) decode ahead each for its own screen: neither takes the other's
// pictures, made at the other's size.
TEST(ScenePictures, EachRendererDecodesAheadForItsOwnScreen) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    auto small = headless(640, 400), large = headless(1920, 1200);
    ASSERT_TRUE(small && large);
    World a(screen(types, 640, 400)), b(screen(types, 1920, 1200));
    a.setRenderer(&small->renderer());
    b.setRenderer(&large->renderer());
    for (World* w : {&a, &b}) {
        ASSERT_TRUE(w->loadSceneNow("Mainmenu"));
        w->prepareScene("BatterMake");
        frames(*w, 1);
    }
    small->renderer().preload().waitIdle();
    large->renderer().preload().waitIdle();
    for (World* w : {&a, &b}) {
        ASSERT_TRUE(w->loadSceneNow("BatterMake"));
        frames(*w, 1);
    }
    EXPECT_EQ(small->renderer().stats().decodes, 0) << "the small screen's pictures were all decoded ahead";
    EXPECT_EQ(large->renderer().stats().decodes, 0) << "the large screen's pictures were all decoded ahead";
    int larger = 0;
    for (const std::string& f : a.assets().spriteFilesOf("BatterMake")) {
        const SdlRenderer::Size s = small->renderer().pictureSize(f), l = large->renderer().pictureSize(f);
        if (s.w == 0 || l.w == 0) continue;
        EXPECT_GE(l.w, s.w) << f;
        if (l.w > s.w) ++larger;
    }
    EXPECT_GT(larger, 0) << "the large screen keeps larger pictures";
}
TEST(ScenePictures, AnAskedForSceneOpensWithItsPicturesDecoded) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    auto backend = headless(1280, 800);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();
    World::Options o;
    o.registry = &types;
    o.screenWidth = 1280;
    o.screenHeight = 800;
    World w(o);
    w.setRenderer(&r);
    ASSERT_TRUE(w.loadSceneNow("Splash"));
    frames(w, 2);
    for (const char* next : {"Mainmenu", "Selection", "OvenBake", "BatterMake"}) {
        SCOPED_TRACE(next);
        w.LoadScene(next);
        int waited = 0;
        while (w.activeSceneName() != next && waited < 200) {
            frames(w, 1);
            ++waited;
        }
        ASSERT_EQ(w.activeSceneName(), next);
        for (int i = 0; i < 3; ++i) {
            frames(w, 1);
            EXPECT_EQ(r.stats().decodes, 0) << "frame " << i << " of the scene";
        }
        EXPECT_GT(r.stats().textures, 3);
    }
    log::setLevel(LogLevel::Info);
}

TEST(ScenePictures, TheLoadingScreenAnnouncesTheSceneItOpens) {
    const Registry types = makeComponentRegistry();
    World::Options o;
    o.registry = &types;
    World w(o);
    game::crossScene(w).LoadScene = "OvenBake";
    ASSERT_TRUE(w.loadSceneNow("LoadingScene"));
    EXPECT_EQ(w.preparedScene(), "OvenBake");
}

// Each scene drawn twice, the same frames: once with every picture at its
// file's size (scaled on every draw, as before), once at the size it is drawn.
TEST(ScenePictures, DrawnSizePicturesLookLikeTheFullSizeOnes) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    const int W = 1920, H = 1080;
    using Sizes = std::map<std::string, std::pair<int, int>>;
    auto draw = [&](const std::string& scene, bool fullSize, std::vector<Uint8>& out, Sizes& sizes) {
        auto backend = headless(W, H);
        ASSERT_TRUE(backend);
        SdlRenderer& r = backend->renderer();
        r.setFullSizePictures(fullSize);
        World::Options o;
        o.registry = &types;
        o.screenWidth = W;
        o.screenHeight = H;
        World w(o);
        w.setRenderer(&r);
        ASSERT_TRUE(w.loadSceneNow(scene));
        for (int i = 0; i < 6; ++i) {
            frames(w, 5);
            r.preload().waitIdle();  // re-made pictures land at the same frame in every run
        }
        SDL_Surface* px = r.readPixels();
        ASSERT_NE(px, nullptr);
        const auto* p = static_cast<const Uint8*>(px->pixels);
        out.assign(p, p + static_cast<size_t>(px->pitch) * px->h);
        SDL_FreeSurface(px);
        for (const std::string& f : w.assets().spriteFilesOf(scene)) {
            const SdlRenderer::Size s = r.pictureSize(f);
            if (s.w > 0) sizes[f] = {s.w, s.h};
        }
    };
    for (const char* scene : {"Mainmenu", "BatterMake", "1.StrawberryCut"}) {
        SCOPED_TRACE(scene);
        std::vector<Uint8> full, drawn;
        Sizes fullSizes, drawnSizes;
        draw(scene, true, full, fullSizes);
        draw(scene, false, drawn, drawnSizes);
        ASSERT_EQ(full.size(), drawn.size());
        int smaller = 0;
        for (const auto& [f, s] : drawnSizes)
            if (fullSizes.count(f) && s.first < fullSizes[f].first) ++smaller;
        EXPECT_GT(smaller, 0) << "the pictures were made smaller than their files";
        long long sum = 0;
        std::vector<int> diffs(256, 0);
        for (size_t i = 0; i < full.size(); ++i) {
            const int d = std::abs(static_cast<int>(full[i]) - static_cast<int>(drawn[i]));
            sum += d;
            ++diffs[static_cast<size_t>(d)];
        }
        const double mean = static_cast<double>(sum) / static_cast<double>(full.size());
        // Scaled once at load or on every draw, the filtering is the same but
        // for rounding; a blurred, shifted or missing picture differs by far more
        // (pictures made at two thirds of their drawn size: mean 0.7).
        EXPECT_LT(mean, 0.1) << "mean difference per channel";
        long long far = 0;
        for (int d = 16; d < 256; ++d) far += diffs[static_cast<size_t>(d)];
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(full.size()), 0.001) << "channels off by 16 or more";
    }
    log::setLevel(LogLevel::Info);
}

// The dress scene drawn twice, the same frames: once with its skinned dress
// drawn triangle by triangle every frame, once shown from the drawing kept
// while it holds its shape. Compared as it jumps in, at rest, tinted and
// faded, while the pin presses it into shape, and half off the screen.
TEST(ScenePictures, KeptMeshesLookLikeMeshesDrawnEachFrame) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    const int W = 1920, H = 1080;
    const char* const moments[] = {"jumping", "at rest", "tinted", "pressed", "past the corner"};
    struct Run {
        std::vector<std::vector<Uint8>> shots;
        std::vector<int> kept;  // meshes shown from an earlier frame's drawing, per moment
    };
    auto run = [&](bool keep, Run& out) {
        auto backend = headless(W, H);
        ASSERT_TRUE(backend);
        SdlRenderer& r = backend->renderer();
        r.setKeepMeshes(keep);
        World w(screen(types, W, H));
        w.setRenderer(&r);
        ASSERT_TRUE(w.loadSceneNow("3.BlueDollDressShape"));
        auto* station = w.find("DressStation")->GetComponent<DollDressShape>();
        ASSERT_NE(station, nullptr);
        // Each frame waits for the pictures it asked the worker to re-make, so
        // they land at the same frame in both runs.
        auto settled = [&](int n) {
            for (int i = 0; i < n; ++i) {
                frames(w, 1);
                r.preload().waitIdle();
            }
        };
        auto shoot = [&] {
            settled(1);
            out.shots.push_back(pixels(r));
            out.kept.push_back(r.stats().meshesKept);
        };
        settled(44);  // the dress is in the air
        shoot();
        settled(60);
        shoot();
        ASSERT_NE(station->SelectedCream, nullptr);
        auto* dress = station->SelectedCream->GetComponent<SkinnedSprite>();
        ASSERT_NE(dress, nullptr);
        dress->color = {1.0f, 0.8f, 0.6f, 0.5f};
        shoot();
        dress->color = Color::white();
        station->PinDown();
        settled(20);
        shoot();
        // Hanging over the top-left corner: the filler sees vertices left of and above the screen.
        station->SelectedCream->transform().setPosition({-6.2f, 3.0f, 0});
        shoot();
    };
    Run direct, kept;
    run(false, direct);
    run(true, kept);
    ASSERT_EQ(direct.shots.size(), std::size(moments));
    ASSERT_EQ(kept.shots.size(), std::size(moments));
    for (size_t m = 0; m < std::size(moments); ++m) {
        SCOPED_TRACE(moments[m]);
        ASSERT_EQ(direct.shots[m].size(), kept.shots[m].size());
        const Apart d = apart(direct.shots[m], kept.shots[m], 4);
        // The same pixels filled from the same texels; only the blend's
        // rounding differs. A shifted or stale dress differs along its whole outline.
        EXPECT_LT(d.mean, 0.01) << "mean difference per channel";
        EXPECT_LT(d.far, 100) << "channels off by 4 or more";
        EXPECT_EQ(direct.kept[m], 0);
    }
    EXPECT_EQ(kept.kept[1], 1) << "the dress at rest is shown from its kept drawing";
    EXPECT_EQ(kept.kept[2], 1) << "a tint alone does not draw it again";
    EXPECT_EQ(kept.kept[3], 0) << "a dress that changes shape is drawn again";
    log::setLevel(LogLevel::Info);
}

// The strawberry scene drawn twice, the same frames: once turning its tilted
// pictures on every draw, once showing them from the turning kept while they
// stand still. Compared as the berries come in and once they rest.
TEST(ScenePictures, KeptTurnedPicturesLookLikePicturesTurnedEachFrame) {
    const Registry types = makeComponentRegistry();
    log::setLevel(LogLevel::Error);
    const int W = 1920, H = 1080;
    auto run = [&](bool keep, std::vector<std::vector<Uint8>>& shots, int& kept) {
        auto backend = headless(W, H);
        ASSERT_TRUE(backend);
        SdlRenderer& r = backend->renderer();
        r.setKeepTurned(keep);
        World w(screen(types, W, H));
        w.setRenderer(&r);
        ASSERT_TRUE(w.loadSceneNow("1.StrawberryCut"));
        for (const int n : {10, 90}) {
            frames(w, n);
            r.preload().waitIdle();  // re-made pictures land at the same frame in every run
            frames(w, 1);
            shots.push_back(pixels(r));
            kept = r.stats().turnedKept;
        }
    };
    std::vector<std::vector<Uint8>> direct, kept;
    int keptDirect = 0, keptKept = 0;
    run(false, direct, keptDirect);
    run(true, kept, keptKept);
    ASSERT_EQ(direct.size(), kept.size());
    for (size_t m = 0; m < direct.size(); ++m) {
        SCOPED_TRACE(m == 0 ? "coming in" : "at rest");
        ASSERT_EQ(direct[m].size(), kept[m].size());
        const Apart d = apart(direct[m], kept[m], 4);
        // Turned from the same texels, blended once; a shifted, stale or
        // cut picture differs along its whole outline.
        EXPECT_LT(d.mean, 0.01) << "mean difference per channel";
        EXPECT_LT(d.far, 100) << "channels off by 4 or more";
    }
    EXPECT_EQ(keptDirect, 0);
    EXPECT_GT(keptKept, 0) << "the resting berries are shown from their kept turning";
    log::setLevel(LogLevel::Info);
}

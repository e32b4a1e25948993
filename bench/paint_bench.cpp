// Paint-mask cost: one stroke segment (a frame of finger movement) on a
// 1024 x 1024 mask, reading the erased fraction, the same stroke through the
// PaintMask component (world units, progress report), and a frame that
// paints and draws the cream surface headless (the masked picture updated over
// the changed cells).
// Reports paint_stroke_us, paint_fraction_us, paint_mask_stroke_us,
// paint_masked_frame_us and paint_unmasked_frame_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/assets/Assets.h"
#include "engine/render/MaskGrid.h"
#include "engine/render/PaintMask.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace {

constexpr int kSide = 1024;
constexpr float kBrush = 24;  // cells: a finger on a picture this fine
constexpr float kStep = 16;   // cells moved in one frame

// A finger wandering over the mask, one segment a frame.
struct Walk {
    std::mt19937 rng{99};
    std::uniform_real_distribution<float> turn{-0.6f, 0.6f};
    cb::Vec2 p{kSide / 2.0f, kSide / 2.0f};
    float heading = 0;
    cb::Vec2 next() {
        heading += turn(rng);
        cb::Vec2 q{p.x + std::cos(heading) * kStep, p.y + std::sin(heading) * kStep};
        if (q.x < 0 || q.y < 0 || q.x > kSide || q.y > kSide) {
            heading += 3.14159f;
            q = p;
        }
        const cb::Vec2 from = p;
        p = q;
        return from;
    }
};

template <class F>
double perCall(benchmark::State& state, F&& f) {
    long long n = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        f(n);
        ++n;
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(std::max(1LL, n));
}

void BM_PaintStroke(benchmark::State& state) {
    cb::MaskGrid g;
    g.resize(kSide, kSide, true);
    Walk w;
    long long cells = 0;
    const double us = perCall(state, [&](long long n) {
        const cb::Vec2 from = w.next();
        cells += g.paintSegment(from, w.p, kBrush, cb::CellMetric{}, (n / 200) % 2 == 1);
    });
    if (g.erasedCount() != g.recountErased()) state.SkipWithError("erased count drifted");
    state.counters["paint_stroke_us"] = us;
    state.counters["paint_stroke_cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMicrosecond);

void BM_PaintErasedFraction(benchmark::State& state) {
    cb::MaskGrid g;
    g.resize(kSide, kSide, true);
    g.paintSegment({100, 100}, {900, 800}, 60, cb::CellMetric{}, false);
    float sum = 0;
    const double us = perCall(state, [&](long long) {
        sum += g.erasedFraction();
        benchmark::DoNotOptimize(sum);
    });
    state.counters["paint_fraction_us"] = us;
}
BENCHMARK(BM_PaintErasedFraction);

// A 4096 x 4096 px picture with 4 px cells: the same 1024 x 1024 mask, painted
// through the component in world units (32 units across).
void BM_PaintMaskStroke(benchmark::State& state) {
    cb::World world;
    cb::Scene& s = world.newEmptyScene("PaintBench");
    cb::Sprite pic;
    pic.id = pic.name = "big";
    pic.width = pic.height = kSide * 4;
    cb::GameObject* g = s.root().createChild("Surface");
    g->AddComponent<cb::SpriteRenderer>()->sprite = &pic;
    auto* mask = g->AddComponent<cb::PaintMask>();
    mask->paintWithPointer = false;
    mask->Awake();
    mask->fill();
    mask->setBrushMode(cb::BrushMode::Restore);
    const float unitsPerCell = 4.0f / 128.0f;
    mask->brushRadius = kBrush * unitsPerCell;
    int reports = 0;
    mask->addProgressListener([&](float) { ++reports; });
    Walk w;
    auto world2 = [&](cb::Vec2 c) { return cb::Vec2{(c.x - kSide / 2.0f) * unitsPerCell, (kSide / 2.0f - c.y) * unitsPerCell}; };
    const double us = perCall(state, [&](long long) {
        const cb::Vec2 from = w.next();
        mask->strokeWorld(world2(from), world2(w.p));
    });
    if (reports == 0) state.SkipWithError("no progress reported");
    state.counters["paint_mask_stroke_us"] = us;
}
BENCHMARK(BM_PaintMaskStroke)->Unit(benchmark::kMicrosecond);

// The cream station's case: the 656 x 432 cream surface, a stroke a frame,
// drawn on a 1280 x 720 offscreen screen; with argument 0 the same frame with
// the mask switched off, for comparison.
void BM_PaintMaskedFrame(benchmark::State& state) {
    const bool masked = state.range(0) != 0;
    cb::World::Options o;
    o.screenWidth = 1280;
    o.screenHeight = 720;
    cb::World world(o);
    cb::Scene& s = world.newEmptyScene("PaintFrame");
    cb::GameObject* cam = s.root().createChild("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->AddComponent<cb::Camera>();
    cb::GameObject* g = s.root().createChild("Cream");
    g->AddComponent<cb::SpriteRenderer>()->sprite = world.assets().sprite("caramel/cream_surface");
    auto* mask = g->AddComponent<cb::PaintMask>();
    mask->paintWithPointer = false;
    mask->brushRadius = 0.7f;
    mask->fill();
    mask->setBrushMode(cb::BrushMode::Restore);
    mask->setEnabled(masked);
    std::string why;
    const cb::Font* font = world.assets().font("Quicksand-Bold");
    auto backend = font ? cb::makeHeadlessBackend(1280, 720, font->file, why) : nullptr;
    if (!backend || !g->GetComponent<cb::SpriteRenderer>()->sprite) {
        state.SkipWithError("no headless renderer or no cream picture");
        return;
    }
    backend->renderer().render(world);  // first upload of the whole picture
    float t = 0;
    const double us = perCall(state, [&](long long n) {
        const cb::Vec2 a{2.2f * std::cos(t), 1.2f * std::sin(t * 1.3f)};
        t += 0.08f;
        const cb::Vec2 b{2.2f * std::cos(t), 1.2f * std::sin(t * 1.3f)};
        mask->setBrushMode((n / 150) % 2 ? cb::BrushMode::Erase : cb::BrushMode::Restore);
        mask->strokeWorld(a, b);
        backend->renderer().render(world);
    });
    state.counters[masked ? "paint_masked_frame_us" : "paint_unmasked_frame_us"] = us;
}
BENCHMARK(BM_PaintMaskedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

// The batter scene played by the autoplay player, headless at 1920x1080 on
// SDL's software renderer: the cost of a frame while the sieve or the mixer is
// held (the busiest moments: flour particles, the heap growing, the mixer's
// frames), and for the batter scene and the oven, the wall time autoplay takes
// against the simulated time it plays (without drawing, as the headless
// program runs).
// Reports batter_work_update_us_p50/p99, batter_work_render_us_p50/p99,
// autoplay_wall_ms.SCENE, autoplay_sim_s.SCENE, autoplay_speedup.SCENE.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "bench/TimedRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/station/CrossScene.h"
#include "game/flow/LevelMenager.h"

namespace {
using Clock = std::chrono::steady_clock;

// Takes its own copy to sort, so the caller's samples keep their order. The index is q times the
// count, rounded down: with 150 samples, 0.5 picks index 75 and 0.99 picks 148, the second
// largest. The clamp keeps q = 1 inside the vector, and an empty vector gives 0.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// Walks from the pressed object up through its parents, so a press on a child of the station
// counts as well as one on the station itself. False when nothing is pressed or the station path
// finds no object.
bool heldWithin(cb::World& w, const char* station) {
    cb::GameObject* root = w.find(station);
    for (cb::GameObject* g = w.pointer().pressed(); g && root; g = g->parent())
        if (g == root) return true;
    return false;
}

void BM_BatterWorkFrames(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    cb::log::setLevel(cb::LogLevel::Error);
    std::string why;
    const cb::Font* font = cb::Assets().font("Quicksand-Bold");
    auto backend = cb::makeHeadlessBackend(1920, 1080, font ? font->file : "", why);
    if (!backend) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> update, render;
    for (auto _ : state) {
        cb::World::Options o;
        o.registry = &types;
        o.screenWidth = 1920;
        o.screenHeight = 1080;
        cb::World w(o);
        bench::TimedRenderer timed(backend->renderer());
        if (!w.loadSceneNow("BatterMake")) {
            state.SkipWithError("BatterMake does not load");
            break;
        }
        AutoPlayer player;
        // At most 7200 frames, which is 120 s of simulated time, so a scene that never ends cannot
        // hang the benchmark.
        for (int i = 0; i < 60 * 120 && w.activeSceneName() == "BatterMake" && !player.stuck(); ++i) {
            player.beforeFrame(w);
            // Decided before the frame runs, because the renderer has to be chosen by then.
            const bool working = heldWithin(w, "MakeProcess/FlourStation") || heldWithin(w, "MakeProcess/MixStation");
            // Only the frames measured are drawn; the rest of the scene plays undrawn, as headless autoplay does.
            w.setRenderer(working ? &timed : nullptr);
            const auto t0 = Clock::now();
            w.frame(1.0 / 60);
            const double total = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            // The scene is checked again because the frame may have switched to the next one, and
            // its time would then include that change.
            if (working && w.activeSceneName() == "BatterMake") {
                // The total covers the render step too, so update is what remains: 9000 us in all
                // with 6500 us of rendering gives 2500 us. This holds only for drawn frames, as
                // lastUs keeps its old value when nothing is rendered.
                update.push_back(total - timed.lastUs);
                render.push_back(timed.lastUs);
            }
        }
        // The timed renderer is declared after the world and so destroyed before it; detaching it
        // leaves the world no dangling pointer.
        w.setRenderer(nullptr);
    }
    // Tells a run without samples, whose quantiles all come out as 0, from a cheap one.
    state.counters["batter_work_frames"] = static_cast<double>(update.size());
    state.counters["batter_work_update_us_p50"] = quantile(update, 0.5);
    state.counters["batter_work_update_us_p99"] = quantile(update, 0.99);
    state.counters["batter_work_render_us_p50"] = quantile(render, 0.5);
    state.counters["batter_work_render_us_p99"] = quantile(render, 0.99);
    cb::log::setLevel(cb::LogLevel::Info);
}
BENCHMARK(BM_BatterWorkFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplayWallVsSim(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    cb::log::setLevel(cb::LogLevel::Error);
    for (auto _ : state) {
        for (const char* scene : {"BatterMake", "OvenBake"}) {
            cb::World::Options o;
            o.registry = &types;
            o.screenWidth = 1920;
            o.screenHeight = 1080;
            cb::World w(o);
            // Set before the load, so the value is already there when the scene's components wake.
            game::crossScene(w).AfterBakeScene = "3.CaramelCreamCake";
            if (!w.loadSceneNow(scene)) continue;
            AutoPlayer player;
            // Both clocks start after the load, which keeps loading out of the comparison.
            const double sim0 = w.time();
            const auto t0 = Clock::now();
            for (int i = 0; i < 60 * 120 && w.activeSceneName() == scene && !player.stuck(); ++i) {
                player.beforeFrame(w);
                w.frame(1.0 / 60);
            }
            const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double sim = w.time() - sim0;
            const std::string name(scene);
            state.counters["autoplay_wall_ms." + name] = wallMs;
            state.counters["autoplay_sim_s." + name] = sim;
            // Simulated seconds become milliseconds before the division: 30 s played in 500 ms
            // gives a speedup of 60.
            state.counters["autoplay_speedup." + name] = wallMs > 0 ? sim * 1000.0 / wallMs : 0;
            if (player.stuck()) state.SkipWithError((name + ": " + player.stuckReason()).c_str());
        }
    }
    cb::log::setLevel(cb::LogLevel::Info);
}
BENCHMARK(BM_AutoplayWallVsSim)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

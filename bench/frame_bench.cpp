// Whole-program figures: time from start to the first presented frame, next
// to a bare SDL program that only opens a window and presents once; and per
// scene, the cost of a frame's update and of its render, headless at
// 1920x1080 on SDL's software renderer (the heaviest way to draw it), and the
// render again at 1280x800.
// Reports start_to_first_frame_ms, start_ratio_vs_bare_sdl,
// start_to_scene_frame_ms, start_scene_ratio_vs_bare_sdl,
// frame_update_us_p50.SCENE, frame_update_us_p99.SCENE,
// frame_render_us_p50.SCENE, frame_render_us_p99.SCENE, frame_us_p99.SCENE
// (update and render), frame_worst_ms.SCENE, and
// frame_render_1280x800_us_p50/p99.SCENE.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Spawn.h"
#include "bench/TimedRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double quantile(std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
}

/// Milliseconds from spawning `args` to each of `markers` showing on its
/// stderr; -1 for one that never does.
std::vector<double> timeToMarkers(const std::vector<std::string>& args, const std::vector<std::string>& markers) {
    std::vector<double> found(markers.size(), -1);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int fd = bench::spawnReadingStderr(args, pid);
    if (fd < 0) return found;
    std::string seen;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        for (size_t k = 0; k < markers.size(); ++k)
            if (found[k] < 0 && seen.find(markers[k]) != std::string::npos) found[k] = msSince(t0);
        if (seen.size() > 8192) seen.erase(0, seen.size() - 256);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(fd);
    return found;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    // Without a display both programs draw into SDL's dummy video driver.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string data = (std::filesystem::temp_directory_path() / ("cb-bench-start-" + std::to_string(getpid()))).string();
    std::vector<double> game, scene, bare, ratio, sceneRatio;
    for (auto _ : state) {
        const std::vector<double> t = timeToMarkers(
            {CB_CAKEBAKE_EXE, "--seconds", "0", "--log-level", "debug", "--data-dir", data},
            {"first frame presented", "first scene frame presented"});
        game.push_back(t[0]);
        scene.push_back(t[1]);
        bare.push_back(timeToMarkers({CB_BARE_SDL_EXE}, {"presented"})[0]);
        // Each run against the bare one next to it: on a busy machine the
        // pair shares its moment, so the ratio drifts less than the times.
        if (bare.back() > 0) {
            ratio.push_back(t[0] / bare.back());
            sceneRatio.push_back(t[1] / bare.back());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const double g = median(game), s = median(scene), b = median(bare);
    if (g < 0 || s < 0 || b <= 0) {
        state.SkipWithError("a program did not present a frame (no window possible here?)");
        return;
    }
    state.counters["start_to_first_frame_ms"] = g;
    state.counters["start_to_scene_frame_ms"] = s;
    state.counters["bare_sdl_first_frame_ms"] = b;
    state.counters["start_ratio_vs_bare_sdl"] = median(ratio);
    state.counters["start_scene_ratio_vs_bare_sdl"] = median(sceneRatio);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond);

// At 1920x1080 the full set of figures; at 1280x800 (a cheap tablet) the
// render cost, under names that carry the size.
void BM_SceneFrames(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    cb::log::setLevel(cb::LogLevel::Error);
    const int sw = static_cast<int>(state.range(0)), sh = static_cast<int>(state.range(1));
    const bool main = sw == 1920 && sh == 1080;
    const std::string size = main ? "" : std::to_string(sw) + "x" + std::to_string(sh) + "_";
    const std::vector<std::string> scenes = cb::Assets().sceneNames();
    if (scenes.empty()) {
        state.SkipWithError("no scenes");
        return;
    }
    std::string why;
    auto backend = cb::makeHeadlessBackend(sw, sh, cb::Assets().font("Quicksand-Bold") ? cb::Assets().font("Quicksand-Bold")->file : "", why);
    if (!backend) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        for (const std::string& name : scenes) {
            cb::World::Options o;
            o.registry = &types;
            o.screenWidth = sw;
            o.screenHeight = sh;
            cb::World w(o);
            bench::TimedRenderer timed(backend->renderer());
            w.setRenderer(&timed);
            if (!w.loadSceneNow(name)) continue;
            // Warm caches (textures at their drawn size, texts), as a scene
            // is once it has been on screen for half a second.
            for (int i = 0; i < 30; ++i) w.frame(1.0 / 60);
            std::vector<double> update, render, total;
            for (int i = 0; i < 240 && w.activeSceneName() == name; ++i) {
                const auto t0 = Clock::now();
                w.frame(1.0 / 60);
                const double all = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
                if (w.activeSceneName() != name) break;  // that frame loaded the next scene: not a frame of this one
                update.push_back(all - timed.lastUs);
                render.push_back(timed.lastUs);
                total.push_back(all);
            }
            w.setRenderer(nullptr);
            if (update.empty()) continue;
            std::sort(update.begin(), update.end());
            std::sort(render.begin(), render.end());
            std::sort(total.begin(), total.end());
            state.counters["frame_render_" + size + "us_p50." + name] = quantile(render, 0.5);
            state.counters["frame_render_" + size + "us_p99." + name] = quantile(render, 0.99);
            if (!main) continue;
            state.counters["frame_update_us_p50." + name] = quantile(update, 0.5);
            state.counters["frame_update_us_p99." + name] = quantile(update, 0.99);
            state.counters["frame_us_p99." + name] = quantile(total, 0.99);
            state.counters["frame_worst_ms." + name] = total.back() / 1000.0;
        }
    }
    cb::log::setLevel(cb::LogLevel::Info);
}
BENCHMARK(BM_SceneFrames)->Args({1920, 1080})->Args({1280, 800})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Whole-program figures that need the real program or every real scene:
// - six cakes of autoplay from a fresh install, headless: wall time against
//   the game time it played (autoplay_six_cakes_wall_s, _sim_s);
// - peak memory of the program over the same six cakes while it draws a
//   frame every 0.25 s of game time, so every scene's pictures are decoded
//   and held as they are on a screen, at 1920x1080 and at 1280x800
//   (peak_rss_mb, peak_rss_1280x800_mb);
// - per scene, the time to load it again once its pictures are cached: the
//   file built and woken, and its first frame's update (scene_load_ms.SCENE).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Spawn.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct RunResult {
    bool ok = false;
    double wallS = 0;
    double peakMb = 0;
    std::string err;  // what the program wrote to stderr
};

// The peak resident memory of a running process so far, in kilobytes (0 when unknown).
long peakKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Runs a program to its end, with its stderr kept and its peak memory taken.
// The peak is read from the running program itself: the one the system
// reports at its end also counts this process's memory at the spawn, which
// after the in-process benchmarks is larger than the program's own.
RunResult runProgram(const std::vector<std::string>& args) {
    RunResult r;
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int fd = bench::spawnReadingStderr(args, pid);
    if (fd < 0) return r;
    char buf[8192];
    long peak = 0;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5) > 0) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            r.err.append(buf, static_cast<size_t>(n));
        }
        peak = std::max(peak, peakKb(pid));
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.wallS = std::chrono::duration<double>(Clock::now() - t0).count();
    // Without /proc, the system's figure (which may count ours too).
    r.peakMb = static_cast<double>(peak > 0 ? peak : ru.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    close(fd);
    return r;
}

// "autoplay: 6 cakes finished in 632.8 s of game time" -> 632.8; -1 when absent.
double gameSeconds(const std::string& log) {
    const std::string mark = "cakes finished in ";
    const size_t at = log.rfind(mark);
    return at == std::string::npos ? -1 : std::atof(log.c_str() + at + mark.size());
}

class TempDir {
public:
    explicit TempDir(const std::string& what) {
        std::string tmpl = (fs::temp_directory_path() / ("cb-bench-" + what + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void headlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::string lastLine(const std::string& log) {
    const size_t end = log.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = log.rfind('\n', end);
    return log.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

void BM_AutoplaySixCakes(benchmark::State& state) {
    headlessDrivers();
    for (auto _ : state) {
        TempDir data("autoplay");
        // A 4 GB device profile plays at 60 frames a second, as most tablets do.
        const RunResult r = runProgram({CB_CAKEBAKE_EXE, "--headless", "--autoplay", "--cakes", "6", "--memory", "4096",
                                        "--data-dir", data.path()});
        const double sim = gameSeconds(r.err);
        if (!r.ok || sim <= 0) {
            state.SkipWithError(("autoplay did not finish six cakes: " + lastLine(r.err)).c_str());
            return;
        }
        state.counters["autoplay_six_cakes_wall_s"] = r.wallS;
        state.counters["autoplay_six_cakes_sim_s"] = sim;
        state.counters["autoplay_speedup_ratio"] = sim / r.wallS;
    }
}
BENCHMARK(BM_AutoplaySixCakes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemory(benchmark::State& state) {
    headlessDrivers();
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string screen = std::to_string(w) + "x" + std::to_string(h);
    for (auto _ : state) {
        TempDir data("memory");
        const RunResult r = runProgram({CB_CAKEBAKE_EXE, "--headless", "--autoplay", "--cakes", "6", "--memory", "4096",
                                        "--data-dir", data.path(), "--screen", screen, "--draw-every", "0.25"});
        if (!r.ok) {
            state.SkipWithError(("autoplay did not finish six cakes: " + lastLine(r.err)).c_str());
            return;
        }
        state.counters[w == 1920 && h == 1080 ? std::string("peak_rss_mb") : "peak_rss_" + screen + "_mb"] = r.peakMb;
    }
}
BENCHMARK(BM_PeakMemory)->Args({1920, 1080})->Args({1280, 800})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SceneLoads(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    headlessDrivers();
    cb::log::setLevel(cb::LogLevel::Error);
    cb::Assets probe;
    const std::vector<std::string> scenes = probe.sceneNames();
    std::string why;
    auto backend = cb::makeHeadlessBackend(1920, 1080, probe.font("Quicksand-Bold") ? probe.font("Quicksand-Bold")->file : "", why);
    if (!backend || scenes.empty()) {
        state.SkipWithError(backend ? "no scenes" : why.c_str());
        return;
    }
    constexpr int kLoads = 7;
    for (auto _ : state) {
        for (const std::string& name : scenes) {
            cb::World::Options o;
            o.registry = &types;
            o.screenWidth = 1920;
            o.screenHeight = 1080;
            cb::World w(o);
            // The first load and a drawn frame decode the pictures and fill the caches.
            w.setRenderer(&backend->renderer());
            if (!w.loadSceneNow(name)) continue;
            w.frame(1.0 / 60);
            w.setRenderer(nullptr);
            std::vector<double> ms;
            for (int i = 0; i < kLoads; ++i) {
                const auto t0 = Clock::now();
                if (!w.loadSceneNow(name)) break;
                w.frame(1.0 / 60);  // Start of every component, the first update
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            if (ms.empty()) continue;
            std::sort(ms.begin(), ms.end());
            state.counters["scene_load_ms." + name] = ms[ms.size() / 2];
        }
    }
    cb::log::setLevel(cb::LogLevel::Info);
}
BENCHMARK(BM_SceneLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

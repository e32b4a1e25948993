// Scene loading cost on a generated file of 500 objects (50 groups of 9
// sprites with colliders, references between them), the size of a busy
// station. Parse, both passes and validation are timed; sprite sizes are
// cached after the first load, as they are in the game.
// Reports scene_load_500_objects_ms (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

namespace {

std::string sceneOf500() {
    std::string s = R"({"objects": [)";
    for (int g = 0; g < 50; ++g) {
        const std::string group = "Group" + std::to_string(g);
        s += std::string(g ? "," : "") + R"({"name": ")" + group + R"(", "position": [)" + std::to_string(g % 10) +
             ", " + std::to_string(g / 10) + R"(], "children": [)";
        for (int i = 0; i < 9; ++i) {
            const std::string other = "Group" + std::to_string((g + 1) % 50) + "/Item" + std::to_string(i);
            s += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                 R"(", "position": [0.5, 0.25, 0], "scale": 0.8, "components": [)"
                 R"({"type": "SpriteRenderer", "sprite": "common/panel", "sortingOrder": )" +
                 std::to_string(i) + R"(, "color": "#FFE7B3"},)"
                 R"({"type": "BoxCollider2D", "size": [1.2, 1.2], "offset": [0, 0.1]},)"
                 R"({"type": "SkinnedSprite", "sprite": "common/panel", "bones": [")" +
                 other + R"("]}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_SceneLoad500Objects(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    cb::Assets assets({}, &types);
    const std::string text = sceneOf500();
    std::vector<double> ms;
    for (auto _ : state) {
        auto scene = std::make_unique<cb::Scene>("Bench");
        std::vector<cb::LoadError> errors;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = assets.buildSceneFromText("bench.json", text, *scene, errors);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError(errors.empty() ? "load failed" : errors.front().text().c_str());
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.PauseTiming();  // tearing the scene down is not part of loading it
        scene.reset();
        state.ResumeTiming();
    }
    double sum = 0;
    for (double m : ms) sum += m;
    state.counters["scene_load_500_objects_ms"] = ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_SceneLoad500Objects)->Unit(benchmark::kMillisecond);

}  // namespace

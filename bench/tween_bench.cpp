// Tween engine cost: one update over N live tweens (looping moves, one per
// transform), heap allocations per frame and per created tween once the pool
// has grown, and a frame where callbacks kill and replace tweens.
// Reports tween_update_1k_us, tween_update_10k_us, tween_update_64k_us,
// tween_update_64k_dying_us (an object destroyed every frame),
// tween_allocs_per_frame, tween_allocs_per_create and tween_churn_frame_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Objects under group objects of a hundred, as a scene holds many crumbs:
// destroying one then searches a small group, not a quarter of a million
// siblings whose sweep would flush the tweens out of the cache between frames.
struct Groups {
    cb::GameObject& parent;
    cb::GameObject* group = nullptr;
    int filled = 0;
    cb::GameObject* add(const char* name) {
        if (!group || filled == 100) {
            group = parent.createChild("group");
            filled = 0;
        }
        ++filled;
        return group->createChild(name);
    }
};

struct Field {
    cb::World world;
    std::vector<cb::GameObject*> objects;
    explicit Field(int n) {
        cb::Scene& s = world.newEmptyScene("TweenBench");
        objects.reserve(static_cast<size_t>(n));
        Groups groups{s.root()};
        for (int i = 0; i < n; ++i) objects.push_back(groups.add("o"));
    }
    cb::TweenManager& tw() { return world.tweens(); }
};

// Loops without end, as hint indicators and shaking tools do; a mix of
// durations so boundaries fall in different frames.
void startLoops(Field& f) {
    const cb::LoopType types[] = {cb::LoopType::Yoyo, cb::LoopType::Restart, cb::LoopType::Incremental};
    for (size_t i = 0; i < f.objects.size(); ++i) {
        cb::Transform& t = f.objects[i]->transform();
        const float d = 0.3f + 0.01f * static_cast<float>(i % 50);
        f.tw().localMove(t, {1.0f + static_cast<float>(i % 7), 2, 0}, d).loops(-1, types[i % 3]);
    }
}

void BM_TweenUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field f(n);
    startLoops(f);
    for (int i = 0; i < 120; ++i) f.tw().update(kFrame);  // warm-up: every tween started
    const long long allocs0 = cbAllocCount();
    const auto t0 = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        f.tw().update(kFrame);
        ++frames;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const long long allocs = cbAllocCount() - allocs0;
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(frames);
    if (f.tw().size() != n) state.SkipWithError("tweens were lost");
    const std::string name = n == 1000 ? "1k" : n == 10000 ? "10k" : n == 64000 ? "64k" : std::to_string(n);
    state.counters["tween_update_" + name + "_us"] = us;
    state.counters["ns_per_tween"] = us * 1000.0 / n;
    state.counters["tween_allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);

std::string sizeName(int n) { return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n); }

// A whole World::frame (every pass over the scene, tweens included, no
// drawing) with N tweened objects: the cost should grow with N, no faster.
void BM_WorldFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Field f(n);
    startLoops(f);
    for (int i = 0; i < 120; ++i) f.world.frame(kFrame);
    const auto t0 = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        f.world.frame(kFrame);
        ++frames;
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.counters["world_frame_" + sizeName(n) + "_us"] =
        std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(frames);
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Arg(8000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);

// The tween update's cost per tween at 256k against 64k: a quarter of a
// million transforms no longer fit the caches, which must not show.
void BM_TweenScaling(benchmark::State& state) {
    auto perTween = [](int n, int frames) {
        Field f(n);
        startLoops(f);
        for (int i = 0; i < 120; ++i) f.tw().update(kFrame);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) f.tw().update(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(t1 - t0).count() / frames / n;
    };
    std::vector<double> ratios;
    for (auto _ : state) ratios.push_back(perTween(256000, 200) / perTween(64000, 800));
    std::sort(ratios.begin(), ratios.end());
    state.counters["tween_256k_per_tween_vs_64k_ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_TweenScaling)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same 64k tweens while one of their objects dies every frame (a crumb
// eaten, a sprinkle gone), so the update has to read its targets' liveness:
// the object is destroyed and a fresh one gets a tween, between updates.
void BM_TweenUpdateWithDeaths(benchmark::State& state) {
    constexpr int kLive = 64000;
    constexpr int kSpare = 200000;  // more than the frames Google Benchmark runs
    Field f(kLive);
    startLoops(f);
    cb::Scene& scene = *f.world.activeScene();
    std::vector<cb::GameObject*> spare;
    spare.reserve(kSpare);
    Groups groups{scene.root()};
    for (int i = 0; i < kSpare; ++i) spare.push_back(groups.add("s"));
    for (int i = 0; i < 120; ++i) f.tw().update(kFrame);
    size_t next = 0, victim = 0;
    double us = 0;
    long long frames = 0;
    for (auto _ : state) {
        if (next >= spare.size()) {
            state.SkipWithError("ran out of spare objects");
            break;
        }
        cb::Component::Destroy(f.objects[victim]);
        f.world.flushDestroys();
        f.objects[victim] = spare[next++];
        f.tw().localMove(f.objects[victim]->transform(), {3, 2, 0}, 0.4f).loops(-1, cb::LoopType::Yoyo);
        victim = (victim + 7919) % f.objects.size();
        const auto t0 = std::chrono::steady_clock::now();
        f.tw().update(kFrame);
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    if (f.tw().size() != kLive) state.SkipWithError("tweens were lost or kept");
    state.counters["tween_update_64k_dying_us"] = us / static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(BM_TweenUpdateWithDeaths)->Unit(benchmark::kMicrosecond);

// Creating tweens once the pool has grown: a station's step starts a few, the
// frame ends them; none of it should reach the heap.
void BM_TweenCreate(benchmark::State& state) {
    constexpr int kBatch = 1000;
    Field f(kBatch);
    auto batch = [&] {
        for (int i = 0; i < kBatch; ++i) {
            cb::GameObject* g = f.objects[static_cast<size_t>(i)];
            cb::Transform& t = g->transform();
            switch (i % 4) {
                case 0: f.tw().jumpLocal(t, {1, 0, 0}, 1, 1, 0.5f).onComplete([g] { (void)g; }); break;
                case 1: f.tw().scale(t, 0.4f, 0.5f).ease(cb::Ease::OutBounce).delay(0.1f); break;
                case 2: f.tw().localMoveX(t, -0.7f, 0.3f).loops(-1, cb::LoopType::Yoyo); break;
                default: f.tw().rotateLocal(t, {0, 0, 90}, 0.2f).speedBased(); break;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {  // warm-up: the pool and its lists reach full size
        batch();
        f.tw().clear();
        f.tw().update(kFrame);
    }
    long long allocs = 0, created = 0;
    for (auto _ : state) {
        const long long a0 = cbAllocCount();
        batch();
        allocs += cbAllocCount() - a0;
        created += kBatch;
        state.PauseTiming();
        f.tw().clear();
        f.tw().update(kFrame);
        state.ResumeTiming();
    }
    state.counters["tween_allocs_per_create"] = static_cast<double>(allocs) / static_cast<double>(created);
    state.SetItemsProcessed(created);
}
BENCHMARK(BM_TweenCreate)->Unit(benchmark::kMicrosecond);

// Short tweens whose callbacks kill a sibling and start fresh tweens on both,
// so every frame ends, kills and creates tweens from inside the update.
struct Churn {
    Field field;
    std::vector<cb::Tween> handles;
    long long completions = 0;
    explicit Churn(int n) : field(n), handles(static_cast<size_t>(n)) {}

    void start(size_t i) {
        cb::Transform& t = field.objects[i]->transform();
        const float d = 0.05f + 0.005f * static_cast<float>(i % 40);
        handles[i] = field.tw().localMoveY(t, static_cast<float>(i % 3), d).onComplete([this, i] { done(i); });
    }
    void done(size_t i) {
        ++completions;
        const size_t sibling = (i + 1) % handles.size();
        handles[sibling].kill(i % 5 == 0);  // now and then completed, which chains its callback
        if (!handles[sibling].active()) start(sibling);
        start(i);
    }
};

void BM_TweenCallbackChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Churn c(n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) c.start(i);
    // Killed tweens hold their slots until the next update, so the pool keeps
    // growing for a while before it settles.
    for (int i = 0; i < 1000; ++i) c.field.tw().update(kFrame);
    const long long allocs0 = cbAllocCount();
    const long long done0 = c.completions;
    const auto t0 = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        c.field.tw().update(kFrame);
        ++frames;
    }
    const auto t1 = std::chrono::steady_clock::now();
    state.counters["tween_churn_frame_us"] =
        std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(frames);
    state.counters["completions_per_frame"] =
        static_cast<double>(c.completions - done0) / static_cast<double>(frames);
    state.counters["churn_allocs_per_frame"] =
        static_cast<double>(cbAllocCount() - allocs0) / static_cast<double>(frames);
    state.counters["live"] = c.field.tw().size();
}
BENCHMARK(BM_TweenCallbackChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

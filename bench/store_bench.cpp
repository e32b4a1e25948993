// Progress-store write latency on a real file: each SetInt is one committed
// transaction, so this is what a button press that saves costs the frame.
// Reports store_write_p50_us (and p99) from per-write timings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/PrefsStore.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cb-store-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the buffer it is given, so tmpl must be
        // writable. On failure path_ stays empty, which is what ok() tests.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string file() const { return path_ + "/progress.db"; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

template <typename Write>
void timeWrites(benchmark::State& state, Write write) {
    BenchDir dir;
    if (!dir.ok()) {
        state.SkipWithError("no temp folder");
        return;
    }
    // Declared after dir, so this handle is destroyed before the folder is removed.
    auto store = cb::PrefsStore::openFile(dir.file());
    if (!store->isPersistent()) {
        state.SkipWithError("store did not open on a file");
        return;
    }
    std::vector<double> us;
    us.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        write(*store, ++i);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!store->isPersistent()) state.SkipWithError("a write failed");
    std::sort(us.begin(), us.end());
    // Reads a quantile from the sorted samples: with 5000 writes, at(0.5) is us[2500] and at(0.99)
    // is us[4950]. The min keeps q = 1 inside the vector, and a run without samples gives 0.
    auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

void BM_StoreSetInt(benchmark::State& state) {
    // A handful of keys rewritten with new values, as the game does.
    static const std::string keys[] = {"Levels", "VisibleLevels", "firsttime", "Sound", "Vib", "PinkDollLock"};
    // i starts at 1 and keeps growing, so a key always gets a value it did not hold: write 1 sets
    // VisibleLevels to 1, write 7 sets it to 7.
    timeWrites(state, [](cb::PrefsStore& s, int i) { s.SetInt(keys[i % 6], i); });
    state.counters["store_write_p50_us"] = state.counters["p50_us"];
}
BENCHMARK(BM_StoreSetInt)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreAnalyticsEvent(benchmark::State& state) {
    timeWrites(state, [](cb::PrefsStore& s, int i) {
        // The label is built inside the timed call, so its string work counts in the sample.
        s.addAnalyticsEvent(i, {"Progression", "Level_" + std::to_string(i), "Complete"});
    });
}
BENCHMARK(BM_StoreAnalyticsEvent)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
    // Opening a store of typical size: load, integrity check, schema check.
    BenchDir dir;
    {
        // The inner scope drops this handle before the timed loop opens the same file.
        auto s = cb::PrefsStore::openFile(dir.file());
        for (int i = 0; i < 40; ++i) s->SetInt("key" + std::to_string(i), i);
        for (int i = 0; i < 300; ++i) s->addAnalyticsEvent(i, {"Progression", "Level_1", "Start"});
    }
    for (auto _ : state) {
        auto s = cb::PrefsStore::openFile(dir.file());
        // s is destroyed at the end of each pass, so closing the store is timed along with opening
        // it.
        benchmark::DoNotOptimize(s->GetInt("key1"));
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

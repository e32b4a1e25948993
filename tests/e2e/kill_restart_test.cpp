// The whole program, autoplaying six cakes from a fresh data folder, is
// killed with SIGKILL at random moments and started again on the same folder,
// over and over. Just before each kill the committed progress is read from
// the file the way a support tool would; after it the file must pass an
// integrity check, the store must open cleanly (no file moved aside), hold at
// least that progress, and describe one state the game meant: n cakes
// finished <=> level number n+1, table index n mod 6, the locks of the first
// n cakes and n Complete events, never a part of a cake. The restarted game
// must then play the level it finds there.
//
// Kill moments are picked by what the game does, not by the clock, so they
// spread over start-up, play and the burst of writes of Next whatever the
// build's speed: a random sliver of time after the start, after some scene
// load, or after the file changes for the first time once a cake's closing
// has begun (the MREC shows; the next write is Next's).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/PrefsStore.h"
#include "engine/store_test_util.h"

namespace {

using cb::storetest::TempDir;

constexpr int kChains = 10;
constexpr int kKillsPerChain = 30;

// The lock each cake of the level table opens when it is finished, in order.
const char* const kLocks[] = {"PinkDollLock", "StrawberryLock", "BlueDollLock",
                              "YellowDollLock", "Yellow2DollLock", "Yellow2DollLock"};

// What a file holds: every key and the outbox rows (id and fields) in order.
struct Contents {
    std::map<std::string, int> keys;
    std::vector<std::string> events;
    std::string integrity = "ok";
    int get(const std::string& k) const {
        auto it = keys.find(k);
        return it == keys.end() ? 0 : it->second;
    }
};

// Read with a plain read-only connection while the game may be running:
// whatever this sees has been committed. Nothing when the file cannot be read
// just now (the game holds it while it recovers a killed run's log).
std::optional<Contents> readCommitted(const std::string& file, bool checkIntegrity = false) {
    Contents c;
    if (::access(file.c_str(), F_OK) != 0) return c;  // not made yet: nothing committed
    sqlite3* db = nullptr;
    std::optional<Contents> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        auto query = [&](const char* sql, auto&& row) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            } else if (std::string(sqlite3_errmsg(db)).rfind("no such table", 0) == 0) {
                rc = SQLITE_OK;  // opened, tables not made yet
            }
            sqlite3_finalize(st);
            return rc == SQLITE_OK;
        };
        auto text = [](sqlite3_stmt* st, int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        // One read transaction, so keys and events are of the same moment.
        const bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                        query("SELECT key, value FROM prefs",
                              [&](sqlite3_stmt* st) { c.keys[text(st, 0)] = sqlite3_column_int(st, 1); }) &&
                        query("SELECT id, fields FROM analytics ORDER BY id",
                              [&](sqlite3_stmt* st) { c.events.push_back(text(st, 0) + "|" + text(st, 1)); }) &&
                        (!checkIntegrity ||
                         query("PRAGMA integrity_check", [&](sqlite3_stmt* st) { c.integrity = text(st, 0); }));
        if (ok) out = c;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return out;
}

bool isLock(const std::string& key) { return key.size() > 4 && key.compare(key.size() - 4, 4, "Lock") == 0; }

// The cakes finished, when the file describes a state the game means; a
// reason when it holds a part of a cake.
int cakesFinished(const Contents& c, std::string& why) {
    const bool started = c.keys.count("VisibleLevels") != 0;
    const int n = started ? c.get("VisibleLevels") - 1 : 0;
    int completes = 0;
    for (const std::string& e : c.events) completes += e.find("\"Complete\"") != std::string::npos;
    std::set<std::string> locks, want;
    for (const auto& [k, v] : c.keys)
        if (isLock(k)) locks.insert(k);
    for (int i = 0; i < std::min(n, 6); ++i) want.insert(kLocks[i]);
    why.clear();
    if (!started && c.keys.count("Levels")) why = "\"Levels\" without \"VisibleLevels\"";
    if (n < 0) why = "level number " + std::to_string(n + 1);
    if (started && c.get("Levels") != n % 6)
        why = std::to_string(n) + " cakes but table index " + std::to_string(c.get("Levels"));
    if (locks != want) why = std::to_string(n) + " cakes but " + std::to_string(locks.size()) + " locks open";
    if (completes != n) why = std::to_string(n) + " cakes but " + std::to_string(completes) + " Complete events";
    return why.empty() ? n : -1;
}

enum class Moment { Opening, AfterScene, InNext };

struct Plan {
    Moment moment;
    int count;        // which scene load or MREC to wait for
    double sliverUs;  // then this long on the wall clock
};

// Last change of the store's files, in nanoseconds.
long long changedAt(const std::string& file) {
    long long t = 0;
    for (const std::string& f : {file, file + "-wal"}) {
        struct stat st {};
        if (::stat(f.c_str(), &st) == 0)
            t = std::max(t, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
    }
    return t;
}

// Until the game next writes the store (or ten seconds, if it never does).
void awaitWrite(const std::string& file) {
    const long long was = changedAt(file);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (changedAt(file) == was && std::chrono::steady_clock::now() < giveUp) {
    }
}

class GameProcess {
public:
    GameProcess(const std::string& dataDir, uint64_t seed) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::dup2(fds[1], 2);
            ::close(fds[1]);
            if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
            const int rc = cb::runApp({"--headless", "--autoplay", "--cakes", "6", "--data-dir", dataDir,
                                       "--log-level", "debug", "--seed", std::to_string(seed)});
            ::_exit(rc);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~GameProcess() {
        kill();
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }

    /// The next line the game wrote; false at the end of its output.
    bool nextLine(std::string& line) {
        for (;;) {
            const size_t nl = buf_.find('\n');
            if (nl != std::string::npos) {
                line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                tail_.push_back(line);
                if (tail_.size() > 12) tail_.erase(tail_.begin());
                return true;
            }
            char chunk[8192];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buf_.append(chunk, static_cast<size_t>(n));
        }
    }

    /// SIGKILL, then the rest of its output is read and its status taken.
    /// True when the kill is what ended it.
    bool kill() {
        if (pid_ <= 0) return false;
        ::kill(pid_, SIGKILL);
        std::string line;
        while (nextLine(line)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::string tail() const {
        std::string s;
        for (const std::string& l : tail_) s += "\n    " + l;
        return s;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buf_;
    std::vector<std::string> tail_;
};

void spinFor(double us) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::micro>(us);
    while (std::chrono::steady_clock::now() < until) {
    }
}

class KillRestart : public ::testing::TestWithParam<int> {};

TEST_P(KillRestart, ProgressSurvivesEveryKillAndTheGamePlaysOn) {
    TempDir dir;
    const std::string file = dir.file(cb::PrefsStore::kFileName);
    cb::Random rng(0xC0FFEEu + static_cast<uint64_t>(GetParam()));
    Contents base;  // what the last restart found
    int roundsWithPlay = 0;

    for (int round = 0; round < kKillsPerChain; ++round) {
        SCOPED_TRACE("chain " + std::to_string(GetParam()) + ", round " + std::to_string(round));
        // Kept short (a cake is some twelve scene loads) so that the 300 kills
        // stay within a few minutes in a sanitizer build too.
        const int pick = rng.range(6);
        Plan plan{pick == 0 ? Moment::Opening : pick <= 2 ? Moment::InNext : Moment::AfterScene, 0, 0};
        if (plan.moment == Moment::Opening) plan.sliverUs = rng.range(0.f, 30000.f);
        if (plan.moment == Moment::AfterScene) {
            plan.count = 1 + rng.range(14);
            plan.sliverUs = rng.range(0.f, 2000.f);
        }
        if (plan.moment == Moment::InNext) {
            plan.count = 1;
            plan.sliverUs = rng.range(0.f, 100.f);
        }

        GameProcess game(dir.path(), static_cast<uint64_t>(rng.range(1 << 30)));
        ASSERT_TRUE(game.started());
        int scenes = 0, mrecs = 0;
        bool levelSeen = false;
        if (plan.moment == Moment::Opening) spinFor(plan.sliverUs);
        std::string line;
        while (plan.moment != Moment::Opening) {
            ASSERT_TRUE(game.nextLine(line)) << "the game stopped by itself; its last lines:" << game.tail();
            if (line.rfind("[debug]  level is", 0) == 0) {
                // The restarted game plays the level it read from the file.
                if (!levelSeen) {
                    EXPECT_EQ(line, "[debug]  level is" + std::to_string(base.get("Levels")));
                    levelSeen = true;
                    ++roundsWithPlay;
                }
            }
            if (line.rfind("[info] scene: ", 0) == 0 && plan.moment == Moment::AfterScene && ++scenes == plan.count)
                break;
            if (line == "[info] test ad: mrec" && plan.moment == Moment::InNext && ++mrecs == plan.count) break;
            if (line.find("autoplay stuck") != std::string::npos) FAIL() << line << game.tail();
        }
        // Reading takes longer than Next's writes: for a kill among them the
        // committed state is read first, then the writes are waited for.
        Contents seen;
        if (plan.moment == Moment::InNext) {
            seen = readCommitted(file).value_or(base);
            awaitWrite(file);
            spinFor(plan.sliverUs);
        } else {
            if (plan.moment == Moment::AfterScene) spinFor(plan.sliverUs);
            seen = readCommitted(file).value_or(base);
        }
        ASSERT_TRUE(game.kill()) << "the game ended before the kill; its last lines:" << game.tail();

        // The file as the kill left it, before anything opens it for writing.
        const std::optional<Contents> left = readCommitted(file, true);
        ASSERT_TRUE(left) << "the file does not read after the kill";
        EXPECT_EQ(left->integrity, "ok");
        std::string why;
        EXPECT_GE(cakesFinished(*left, why), 0) << "the kill left a part of a cake: " << why;

        cb::log::Capture cap;
        auto store = cb::PrefsStore::openFile(file);
        ASSERT_TRUE(store->isPersistent()) << "the store did not open on its file";
        for (cb::LogLevel l : {cb::LogLevel::Warning, cb::LogLevel::Error})
            EXPECT_TRUE(cap.texts(l).empty()) << ::testing::PrintToString(cap.texts(l));
        std::map<std::string, int> storeView;
        for (const std::string& k : store->keys()) storeView[k] = store->GetInt(k);
        store.reset();
        const std::optional<Contents> read2 = readCommitted(file);
        ASSERT_TRUE(read2) << "the file does not read after the store closed it";
        const Contents& now = *read2;
        EXPECT_EQ(storeView, now.keys) << "the store reads what the file holds";

        // Nothing committed is lost.
        for (const auto& [k, v] : seen.keys) EXPECT_TRUE(now.keys.count(k)) << k << " was committed and is gone";
        ASSERT_GE(now.events.size(), seen.events.size());
        for (size_t i = 0; i < seen.events.size(); ++i) EXPECT_EQ(now.events[i], seen.events[i]);
        const int before = cakesFinished(seen, why);
        EXPECT_GE(before, 0) << "a part of a cake was committed: " << why;
        const int after = cakesFinished(now, why);
        EXPECT_GE(after, 0) << "the store holds a part of a cake: " << why;
        EXPECT_GE(after, before) << "the counters went back: " << now.get("VisibleLevels") << ", " << now.get("Levels");
        // Only values the game writes.
        for (const auto& [k, v] : now.keys) {
            if (isLock(k)) {
                EXPECT_EQ(v, 1) << k;
            } else if (k == "firsttime" || k == "Vib") {
                EXPECT_TRUE(v == 0 || v == 1) << k << " = " << v;
            } else if (k == "Sound") {
                EXPECT_TRUE(v >= 0 && v <= 2) << k << " = " << v;
            } else if (k == "AlbumNext") {
                EXPECT_GE(v, 1) << k;  // written with the first picture kept
            } else {
                EXPECT_TRUE(k == "VisibleLevels" || k == "Levels") << "a key the game never writes: " << k;
            }
        }
        for (const auto& [k, v] : base.keys) {
            if (isLock(k)) {
                EXPECT_EQ(now.get(k), 1) << k << " closed again";
            }
        }
        EXPECT_GE(now.get("VisibleLevels"), base.get("VisibleLevels"));
        if (::testing::Test::HasFailure()) return;
        base = now;
    }
    // The kills fell all over the game, not only on its first scenes.
    EXPECT_GT(roundsWithPlay, kKillsPerChain / 2);
    // How many cakes a chain finishes depends on where its kills fall, which
    // the machine's speed moves a little; two show that play went on.
    EXPECT_GE(base.get("VisibleLevels"), 3) << "fewer than two cakes finished across the restarts";
}

INSTANTIATE_TEST_SUITE_P(Chains, KillRestart, ::testing::Range(0, kChains));

}  // namespace

// A kill at any step of recovering a damaged store loses nothing: the store
// program is stopped with SIGKILL just before each of its file operations in
// the data folder, one run per step, and a restart must find the progress
// that the recovery salvages when nothing stops it.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

using storetest::readBytes;
using storetest::runInChild;
using storetest::TempDir;
using storetest::writeBytes;

constexpr int kCakes = 8;
constexpr long kMaxSteps = 2000;

// Every run syncs its files; in memory that costs nothing, and a kill (not a
// power cut) is all this test is about.
std::string quickFolder() {
    std::error_code ec;
    return ::access("/dev/shm", W_OK) == 0 && std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
}

uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// A store whose main file is damaged on a page its -wal does not cover, with
// kCakes finished cakes (each a batch, as the game writes them) in the -wal.
void makeDamagedStore(const std::string& path) {
    {
        auto s = PrefsStore::openFile(path);
        PrefsStore::Batch first(*s);
        s->SetInt("VisibleLevels", 1);
        s->SetInt("Levels", 0);
        s->SetInt("Sound", 1);
        for (int i = 0; i < 300; ++i) s->addAnalyticsEvent(i, {"Progression", "Level_1", "Start"});
    }
    runInChild(false, [&](storetest::Report&) {
        auto s = PrefsStore::openFile(path);
        for (int c = 0; c < kCakes; ++c) {
            PrefsStore::Batch cake(*s);
            s->addAnalyticsEvent(1000 + c, {"Progression", "Level_" + std::to_string(c + 1), "Complete"});
            s->AddInt("VisibleLevels", 1);
            s->AddInt("Levels", 1, 6);
            s->SetInt("Lock" + std::to_string(c), 1);
        }
        ::raise(SIGKILL);
    });
    const std::string wal = readBytes(path + "-wal");
    ASSERT_GT(wal.size(), 32u) << "the cakes are not in a -wal";
    const uint32_t pageSize = be32(wal, 8);
    std::set<uint32_t> covered;
    for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) covered.insert(be32(wal, at));
    std::string main = readBytes(path);
    uint32_t victim = 2;
    while (covered.count(victim)) ++victim;
    ASSERT_LT(size_t(victim) * pageSize, main.size() + 1) << "every page is in the -wal";
    for (size_t i = (victim - 1) * size_t(pageSize) + 8; i < victim * size_t(pageSize); ++i) main[i] = '\xA5';
    writeBytes(path, main);
}

struct ProbeRun {
    bool killed = false;
    std::string out;
};

// The store program on `path`; under the shim when `killAt` > 0.
ProbeRun probe(const std::string& dir, const std::string& path, long killAt) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        // Under the sanitizers: the runtime need not come first when a shim is
        // preloaded, and a leak check at each of some hundreds of exits only
        // costs time (the store's own tests check its leaks).
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0:detect_leaks=0").c_str(),
                 1);
        if (killAt > 0) {
            ::setenv("LD_PRELOAD", CB_KILL_SHIM, 1);
            ::setenv("CB_KILL_DIR", dir.c_str(), 1);
            ::setenv("CB_KILL_AT", std::to_string(killAt).c_str(), 1);
        }
        if (int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
        ::execl(CB_STORE_PROBE, CB_STORE_PROBE, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    ProbeRun r;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!r.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) r.out = "failed: " + std::to_string(status);
    return r;
}

TEST(PrefsStoreRecovery, AKillAtAnyStepOfARecoveryKeepsTheSalvagedProgress) {
    TempDir fixture;
    const std::string source = fixture.file(PrefsStore::kFileName);
    makeDamagedStore(source);
    if (HasFatalFailure()) return;
    const char* const files[] = {"", "-wal", "-shm"};
    auto fresh = [&](TempDir& d) {
        const std::string path = d.file(PrefsStore::kFileName);
        for (const char* f : files)
            if (std::filesystem::exists(source + f)) writeBytes(path + f, readBytes(source + f));
        return path;
    };

    std::string salvaged;  // what a recovery that nothing stops keeps
    {
        TempDir d(quickFolder());
        salvaged = probe(d.path(), fresh(d), 0).out;
        ASSERT_EQ(salvaged.substr(0, salvaged.find(' ', salvaged.find(' ') + 1)),
                  std::to_string(kCakes + 1) + " " + std::to_string(kCakes % 6))
            << "the cakes in the -wal are salvaged";
        EXPECT_TRUE(std::filesystem::exists(d.file(std::string(PrefsStore::kFileName) + ".damaged-1")));
    }

    long steps = 0;
    int losses = 0;
    for (long n = 1; n <= kMaxSteps; ++n) {
        TempDir d(quickFolder());
        const std::string path = fresh(d);
        const ProbeRun stopped = probe(d.path(), path, n);
        if (!stopped.killed) {
            EXPECT_EQ(stopped.out, salvaged) << "the run past the last step";
            steps = n - 1;
            break;
        }
        // A restart, and one more: both find the salvaged progress.
        for (int restart = 0; restart < 2; ++restart) {
            const std::string found = probe(d.path(), path, 0).out;
            if (found != salvaged) {
                ++losses;
                ADD_FAILURE() << "killed before step " << n << ", restart " << restart << " found \"" << found
                              << "\" instead of \"" << salvaged << "\"";
            }
        }
    }
    EXPECT_GT(steps, 10) << "the recovery was not stopped at its steps";
    EXPECT_LT(steps, kMaxSteps);
    EXPECT_EQ(losses, 0);
    std::printf("[   INFO   ] %ld file operations in a recovery, each a kill; %d losses; kept \"%s\"\n", steps,
                losses, salvaged.substr(0, salvaged.size() - 1).c_str());
}

}  // namespace
}  // namespace cb

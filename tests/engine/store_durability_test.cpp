// A killed game loses nothing it was told was saved: a child process writes
// and reports each finished write through a pipe; we SIGKILL it at random
// points (mid-write, mid-open, mid-recovery) hundreds of times and check that
// the file opens cleanly with every reported write in it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/PrefsStore.h"
#include "store_test_util.h"

namespace cb {
namespace {

constexpr int kKills = 250;
constexpr int kSpreadKeys = 7;

[[noreturn]] void writer(const std::string& path, int reportFd) {
    auto s = PrefsStore::openFile(path);
    int v = s->GetInt("counter");
    for (;;) {
        ++v;
        s->SetInt("counter", v);
        s->SetInt("k" + std::to_string(v % kSpreadKeys), v);
        s->addAnalyticsEvent(v, {"step", std::to_string(v)});
        if (::write(reportFd, &v, sizeof v) != sizeof v) ::_exit(1);
    }
}

TEST(PrefsStoreDurability, EveryReportedWriteSurvivesSigkill) {
    storetest::TempDir dir;
    const std::string path = dir.file("progress.db");
    Random rng(20240611);
    int last = 0;                          // highest counter reported done
    int lastPerKey[kSpreadKeys] = {};      // highest value reported for each k<i>
    long long reported = 0;                // events reported done, all rounds

    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(path, fds[1]);
        }
        ::close(fds[1]);

        auto take = [&](int v) {
            EXPECT_GT(v, last) << "reports go up";
            last = v;
            lastPerKey[v % kSpreadKeys] = v;
            ++reported;
        };
        // Kill after a random number of reports (0: during the open), plus a
        // random sliver of extra work so the kill lands anywhere in a write.
        const int target = rng.range(25);
        int got = 0, v = 0;
        while (got < target && ::read(fds[0], &v, sizeof v) == sizeof v) {
            take(v);
            ++got;
        }
        ASSERT_EQ(got, target) << "the writer died on its own in round " << round;
        volatile int spin = rng.range(20000);
        while (spin > 0) spin = spin - 1;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        while (::read(fds[0], &v, sizeof v) == sizeof v) take(v);  // done before the kill
        ::close(fds[0]);

        log::Capture cap;
        auto s = PrefsStore::openFile(path);
        ASSERT_TRUE(s->isPersistent()) << "round " << round;
        ASSERT_TRUE(cap.texts(LogLevel::Warning).empty()) << cap.texts(LogLevel::Warning)[0];
        ASSERT_GE(s->GetInt("counter"), last) << "round " << round;
        for (int k = 0; k < kSpreadKeys; ++k) ASSERT_GE(s->GetInt("k" + std::to_string(k)), lastPerKey[k]);
        auto events = storetest::RawDb(path).rows("SELECT count(*), max(at) FROM analytics");
        ASSERT_EQ(events.size(), 1u);
        ASSERT_GE(std::stoll(events[0]), reported) << "round " << round;
        if (reported) {
            ASSERT_GE(std::stod(events[0].substr(events[0].find('|') + 1)), last) << "round " << round;
        }
    }
    EXPECT_GT(last, kKills);  // the writer got well past its opens
}

}  // namespace
}  // namespace cb

// The play time ends the game gently and loses nothing: the whole program,
// autoplaying with a 10-minute play time, reaches the sleepy kitchen and the
// rest screen at a station's end; killed with SIGKILL right as the rest screen
// shows, its store holds every finished cake and the rest, and a restart
// comes back to the rest screen, not to play.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/services/PrefsStore.h"
#include "engine/store_test_util.h"
#include "game/ProgressKeys.h"
#include "game/corner/PlayTime.h"

namespace {

namespace keys = game::keys;

// Runs the program in a child and hands back its log lines as they come;
// `stopAt` kills it with SIGKILL as soon as a line containing it appears.
std::vector<std::string> runUntil(const std::vector<std::string>& args, const std::string& stopAt) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        ::close(fds[1]);
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
        ::_exit(cb::runApp(args));
    }
    ::close(fds[1]);
    std::vector<std::string> lines;
    std::string buf;
    char chunk[4096];
    bool killed = false;
    for (ssize_t n; !killed && (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
        buf.append(chunk, static_cast<size_t>(n));
        for (size_t nl; (nl = buf.find('\n')) != std::string::npos;) {
            lines.push_back(buf.substr(0, nl));
            buf.erase(0, nl + 1);
            if (!stopAt.empty() && lines.back().find(stopAt) != std::string::npos) {
                ::kill(pid, SIGKILL);
                killed = true;
                break;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return lines;
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

}  // namespace

TEST(PlayTimeKill, TheRestScreenComesAtAStationsEndAndAKillThereLosesNothing) {
    cb::storetest::TempDir dir;
    {
        auto store = cb::PrefsStore::openInDataDir(dir.path());
        ASSERT_TRUE(store);
        store->SetInt(keys::kPlayTimeLimit, 10);
    }
    const std::vector<std::string> run =
        runUntil({"--headless", "--autoplay", "--cakes", "20", "--data-dir", dir.path(), "--log-level", "info"},
                 std::string("scene: ") + game::kRestScene);
    const size_t over = indexOf(run, "minutes are over");
    ASSERT_LT(over, run.size()) << "the play time never ran out";
    // What came just before the time ran out was a station's hand-over, not a cut.
    const size_t sleepy = indexOf(run, std::string("scene: ") + game::kSleepyScene, over);
    ASSERT_LT(sleepy, run.size());
    ASSERT_LT(indexOf(run, std::string("scene: ") + game::kRestScene, sleepy), run.size());

    int level = 0;
    {
        auto store = cb::PrefsStore::openInDataDir(dir.path());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt(keys::kResting), 1);
        level = store->GetInt(keys::kVisibleLevels);
        EXPECT_GE(level, 2) << "ten minutes of play finish at least one cake";
    }
    const std::vector<std::string> again =
        runUntil({"--headless", "--seconds", "8", "--data-dir", dir.path(), "--log-level", "info"}, "");
    const size_t splash = indexOf(again, "scene: Splash");
    ASSERT_LT(splash, again.size());
    EXPECT_LT(indexOf(again, std::string("scene: ") + game::kRestScene, splash), again.size())
        << "a restart comes back to the rest screen";
    EXPECT_EQ(indexOf(again, "scene: Mainmenu"), again.size());
    auto store = cb::PrefsStore::openInDataDir(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(keys::kVisibleLevels), level);
}

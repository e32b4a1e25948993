// A windowed start (SDL's dummy video driver stands in for a display): the
// window shows its launch colour before anything else of the start-up runs,
// the first scene is drawn after that, and the run ends cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/store_test_util.h"

namespace {

TEST(WindowStart, LaunchFrameComesBeforeTheFirstSceneLoads) {
    cb::storetest::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        ::close(fds[1]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::_exit(cb::runApp({"--seconds", "0.1", "--log-level", "debug", "--data-dir", dir.path()}));
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(out.substr(at, nl - at));
    const auto where = [&](const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    };
    const int launch = where("[debug] first frame presented");
    const int scene = where("[info] scene: Splash");
    const int drawn = where("[debug] first scene frame presented");
    ASSERT_GE(launch, 0) << out;
    EXPECT_LT(launch, scene) << out;
    EXPECT_LT(scene, drawn) << out;
    // One launch frame, not one per frame.
    int launches = 0;
    for (const std::string& l : lines) launches += l == "[debug] first frame presented";
    EXPECT_EQ(launches, 1) << out;
}

}  // namespace

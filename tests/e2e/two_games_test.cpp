// Two autoplaying games on one data folder: only the game that holds the
// folder writes there, so the file keeps the store's own rule (finished
// cakes = Complete events = level number - 1) and no cake leaves two
// pictures; the other game plays its cakes from memory and says so once.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Program.h"
#include "engine/services/PrefsStore.h"
#include "engine/store_test_util.h"

namespace {

using cb::storetest::RawDb;
using cb::storetest::readBytes;
using cb::storetest::TempDir;

struct Game {
    pid_t pid = -1;
    std::string log;  // its stderr
};

Game start(const std::string& dataDir, int cakes, const std::string& log, int seed) {
    Game g{::fork(), log};
    if (g.pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(99);
        const int rc = cb::runApp({"--headless", "--autoplay", "--cakes", std::to_string(cakes), "--data-dir", dataDir,
                                   "--seed", std::to_string(seed), "--log-level", "info"});
        std::fflush(nullptr);
        ::_exit(rc);
    }
    return g;
}

int finish(Game& g) {
    int status = 0;
    ::waitpid(g.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// True once some game holds the folder's lock.
bool folderTaken(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(TwoGamesOnOneFolder, OnlyTheGameHoldingTheFolderWritesAndTheStoreKeepsItsRule) {
    enum class Second { Together, WhileTheFirstPlays, AfterTheFirst };
    struct Case {
        const char* name;
        int firstCakes, secondCakes;
        Second when;
        int kept;                // cakes the folder holds in the end
        bool secondSaysSo;       // the second game said it plays without saving
    };
    const Case cases[] = {
        {"both started at once", 2, 2, Second::Together, 2, true},
        {"the second started while the first plays", 6, 2, Second::WhileTheFirstPlays, 6, true},
        {"the second started once the first has ended", 2, 1, Second::AfterTheFirst, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, logs;
        const std::string store = dir.file(cb::PrefsStore::kFileName);
        Game first = start(dir.path(), c.firstCakes, logs.file("first"), 1);
        if (c.when == Second::WhileTheFirstPlays) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!folderTaken(store + ".lock") && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        int firstExit = -1;
        if (c.when == Second::AfterTheFirst) firstExit = finish(first);
        Game second = start(dir.path(), c.secondCakes, logs.file("second"), 2);
        if (c.when != Second::AfterTheFirst) firstExit = finish(first);
        const int secondExit = finish(second);
        EXPECT_EQ(firstExit, 0) << readBytes(first.log);
        EXPECT_EQ(secondExit, 0) << readBytes(second.log);

        // Whichever of two games started at once came first holds the folder.
        const std::string a = readBytes(first.log), b = readBytes(second.log);
        const std::string saidBy = c.when == Second::Together && count(a, "another game is already using") ? a : b;
        const std::string said = "[warning] progress store: another game is already using " + store;
        EXPECT_EQ(count(saidBy, said), c.secondSaysSo ? 1 : 0) << saidBy;
        EXPECT_EQ(count(a + b, said), c.secondSaysSo ? 1 : 0);

        RawDb raw(store);
        EXPECT_EQ(raw.rows("SELECT value FROM prefs WHERE key = 'VisibleLevels'"),
                  std::vector<std::string>{std::to_string(c.kept + 1)});
        EXPECT_EQ(raw.rows("SELECT count(*) FROM analytics WHERE fields LIKE '%\"Complete\"%'"),
                  std::vector<std::string>{std::to_string(c.kept)});
        int pictures = 0;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(dir.file("MyCakes"), ec))
            pictures += f.path().extension() == ".png";
        // One picture a kept cake: the left-out game writes none and leaves
        // the other's writes alone.
        EXPECT_EQ(pictures, c.kept);
    }
}

}  // namespace

// A data folder on a small disk: six one-cake runs of the whole program, one
// after another. The progress comes first, so every cake is kept; a picture
// is kept only where it leaves room, and never half written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Program.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/PrefsStore.h"
#include "engine/store_test_util.h"

namespace fs = std::filesystem;

namespace {

// A tmpfs of `bytes` at `dir`, unmounted when this goes.
struct SmallDisk {
    std::string dir, why;
    bool mounted = false;
    SmallDisk(const std::string& at, size_t bytes) : dir(at) {
        const std::string size = "size=" + std::to_string(bytes);
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
        if (!mounted) why = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
};

// One run of the program on `dataDir` with its stderr in `log`; its exit status.
int playOneCake(const std::string& dataDir, const fs::path& log, int seed) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(99);
        const int rc = cb::runApp({"--headless", "--autoplay", "--cakes", "1", "--data-dir", dataDir, "--seed",
                                   std::to_string(seed)});
        std::fflush(stderr);
        ::_exit(rc);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string textOf(const fs::path& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SmallDisk, SixOneCakeRunsKeepSixCakesAndNoBrokenPicture) {
    struct Case {
        const char* what;
        size_t bytes;
        size_t pictures;  // kept after the six runs
    };
    const Case cases[] = {
        {"400 KB: no room for pictures beside the progress", 400u << 10, 0},
        {"4 MB: every picture fits beside the reserve", 4u << 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::storetest::TempDir tmp;
        const std::string mountPoint = tmp.path() + "/disk";
        fs::create_directory(mountPoint);
        SmallDisk disk(mountPoint, c.bytes);
        if (!disk.mounted) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.why << "): the small disk is not tried";
        const std::string data = mountPoint + "/data";
        for (int run = 1; run <= 6; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const fs::path log = tmp.path() + "/run" + std::to_string(run) + ".txt";
            ASSERT_EQ(playOneCake(data, log, run), 0) << textOf(log);
            const std::string out = textOf(log);
            EXPECT_EQ(out.find("could not be saved"), std::string::npos) << out;
        }
        auto store = cb::PrefsStore::openFile(data + "/" + cb::PrefsStore::kFileName);
        EXPECT_EQ(store->GetInt("VisibleLevels"), 7) << "six cakes finished";
        size_t pictures = 0;
        for (const auto& e : fs::directory_iterator(data + "/MyCakes")) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".part"), std::string::npos) << name << " was left behind";
            EXPECT_TRUE(cb::isWholePng(e.path().string())) << name << " is broken";
            ++pictures;
        }
        EXPECT_EQ(pictures, c.pictures);
        cb::PictureAlbum album(data + "/MyCakes", store.get());
        EXPECT_EQ(album.pictures().size(), c.pictures);
    }
}

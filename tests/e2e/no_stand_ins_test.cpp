// Every frame of every scene, from its load to its exit, shows the pictures
// themselves: no pink stand-in, no gap and no few pixels stretched into a
// flat block for a picture that is there. Each cake of the level table is
// played from the splash with a frame drawn every 1/60 s, as a child sees it,
// and the screens that play does not pass through are opened on their own.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "support/Harness.h"

namespace {

constexpr int kW = 800, kH = 600;  // 4:3; the least a picture is made at follows the screen

struct Frames {
    std::map<std::string, int> badFrames;      // by scene
    std::map<std::string, double> firstAt;     // game time of each scene's first bad frame
    int drawn = 0;
    std::string report() const {
        std::string out;
        for (const auto& [scene, n] : badFrames)
            out += "\n  " + scene + ": " + std::to_string(n) + " frames, the first at " +
                   std::to_string(firstAt.at(scene)) + " s";
        return out;
    }
};

class NoStandIns : public testing::Test {
protected:
    void SetUp() override {
        const cb::Font* font = assets_.font("Quicksand-Bold");
        ASSERT_NE(font, nullptr);
        std::string why;
        screen_ = cb::makeHeadlessBackend(kW, kH, font->file, why);
        ASSERT_TRUE(screen_) << why;
    }

    void drawInto(Harness& h) {
        h.world().setRenderer(&screen_->renderer());
        h.world().setSnapshotRenderer(&screen_->renderer());
    }

    void note(Harness& h, Frames& f) {
        ++f.drawn;
        if (screen_->renderer().stats().standIns == 0) return;
        if (f.badFrames[h.scene()]++ == 0) f.firstAt[h.scene()] = h.world().time();
    }

    void TearDown() override { screen_.reset(); }

    cb::Assets assets_;
    std::unique_ptr<cb::Backend> screen_;
};

struct Cake {
    int level;  // its index in the level table
    const char* line;
};

void PrintTo(const Cake& c, std::ostream* os) { *os << c.line; }

class EveryCake : public NoStandIns, public testing::WithParamInterface<Cake> {};

}  // namespace

TEST_P(EveryCake, NoFrameDrawsAStandInForAPictureThatExists) {
    Harness h("Splash", cb::test::HarnessOptions{.screenWidth = kW, .screenHeight = kH});
    h.services().store.SetInt("Levels", GetParam().level);
    h.services().store.SetInt("VisibleLevels", GetParam().level + 1);
    drawInto(h);
    AutoPlayer player(1);
    Frames f;
    // Up to the first frame of the scene the next cake's loading screen opens.
    bool nextLoading = false;
    while (!player.stuck() && h.world().time() < 900) {
        if (player.finished() && h.scene() == "LoadingScene") nextLoading = true;
        if (nextLoading && h.scene() != "LoadingScene") break;
        if (!player.finished()) player.beforeFrame(h.world());
        h.runFrames(1);
        note(h, f);
    }
    ASSERT_TRUE(nextLoading) << (player.stuck() ? player.stuckReason() : "out of time");
    EXPECT_GT(f.drawn, 3000);
    EXPECT_TRUE(f.badFrames.empty()) << GetParam().line << ": frames that showed a stand-in:" << f.report();
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryCake,
                         testing::Values(Cake{0, "caramel"}, Cake{1, "pink doll"}, Cake{2, "strawberry"},
                                         Cake{3, "blue doll"}, Cake{4, "yellow doll"}, Cake{5, "second yellow doll"}),
                         [](const testing::TestParamInfo<Cake>& i) { return "Level" + std::to_string(i.param.level); });

// The screens a played cake does not open.
TEST_F(NoStandIns, TheSelectionScreenShowsItsPicturesFromItsFirstFrame) {
    Harness h("Selection", cb::test::HarnessOptions{.screenWidth = kW, .screenHeight = kH});
    h.services().store.SetInt("VisibleLevels", 6);
    drawInto(h);
    Frames f;
    for (int i = 0; i < 5 * 60; ++i) {
        h.runFrames(1);
        note(h, f);
    }
    EXPECT_TRUE(f.badFrames.empty()) << "frames that showed a stand-in:" << f.report();
}

// Two games in one process, frame for frame side by side, each baking its own
// cake: what one scene hands the next belongs to its World alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "game/flow/LevelMenager.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

namespace {

// Runs two autoplayed games in lockstep and compares what each leaves in its own World and store.
// A Game ties together a Harness, the player that acts on it and a record of the scenes it loads.
// start() has to come before the first frame(), because it sets the starting progress and hooks up
// that record. Each turn of the loop then gives one frame to every game still playing and reads
// both cross-scene states, and the end results are checked after the loop.
struct Game {
    const char* cake;
    int levels;
    const char* afterBake;
    const char* lock;
    std::vector<std::string> line;  // the scenes from Play to Next
    std::unique_ptr<Harness> h = std::make_unique<Harness>("Mainmenu");
    AutoPlayer player{1};
    std::vector<std::string> scenes;

    void start() {
        h->services().store.SetInt("Levels", levels);
        h->services().store.SetInt("VisibleLevels", levels + 1);
        // The callback keeps this, so a Game must stay at its address once started; the test holds
        // them in a fixed array. Hooked up after the Harness exists, the record is expected to
        // begin at LoadingScene, not Mainmenu.
        h->world().onSceneLoaded([this](const std::string& s) { scenes.push_back(s); });
    }
    bool playing() const { return !player.finished() && !player.stuck(); }
    /// Between Play and Next: the level has not risen yet.
    bool baking() { return playing() && h->services().store.GetInt("VisibleLevels") == levels + 1; }
    void frame() {
        player.beforeFrame(h->world());
        h->runFrames(1);
    }
};

}  // namespace

TEST(TwoGames, PlayTwoDifferentCakesSideBySide) {
    Game games[] = {
        {"caramel", 0, "3.CaramelCreamCake", "PinkDollLock",
         {"LoadingScene", "1.CaramelMaking", "LoadingScene", "2.CaramelCone", "LoadingScene", "BatterMake",
          "LoadingScene", "OvenBake", "LoadingScene", "3.CaramelCreamCake", "LoadingScene", "4.CreamDecor",
          "LoadingScene"}},
        {"strawberry", 2, "3.StrawberryDecor", "BlueDollLock",
         {"LoadingScene", "1.StrawberryCut", "LoadingScene", "2.StrawberryBlend", "LoadingScene", "BatterMake",
          "LoadingScene", "OvenBake", "LoadingScene", "3.StrawberryDecor", "LoadingScene"}},
    };
    for (Game& g : games) g.start();
    bool bothBaking = false;
    while ((games[0].playing() || games[1].playing()) && games[0].h->world().time() < 900) {
        for (Game& g : games)
            if (g.playing()) g.frame();
        const game::CrossScene& a = crossScene(games[0].h->world());
        const game::CrossScene& b = crossScene(games[1].h->world());
        // Compared only on frames where both games bake and both have named their scene after the
        // oven. bothBaking proves that such a frame came, or the comparisons could be skipped
        // unnoticed.
        if (games[0].baking() && games[1].baking() && !a.AfterBakeScene.empty() && !b.AfterBakeScene.empty()) {
            EXPECT_EQ(a.AfterBakeScene, games[0].afterBake);
            EXPECT_EQ(b.AfterBakeScene, games[1].afterBake);
            bothBaking = true;
        }
    }
    EXPECT_TRUE(bothBaking);
    for (Game& g : games) {
        SCOPED_TRACE(g.cake);
        ASSERT_TRUE(g.player.finished()) << (g.player.stuck() ? g.player.stuckReason() : "out of time");
        EXPECT_EQ(g.scenes, g.line);
        const cb::PrefsStore& store = g.h->services().store;
        EXPECT_EQ(store.GetInt("Levels"), g.levels + 1);
        // Only the game's own lock may be 1: the caramel store ends with PinkDollLock 1 and
        // BlueDollLock 0, the strawberry store the other way round.
        for (const Game& other : games) EXPECT_EQ(store.GetInt(other.lock), &other == &g ? 1 : 0) << other.lock;
        EXPECT_EQ(crossScene(g.h->world()).LoadScene, "1.Dollpondant") << "the next level is a doll";
        ASSERT_NE(crossScene(g.h->world()).Instance, nullptr);
        EXPECT_EQ(&crossScene(g.h->world()).Instance->world(), &g.h->world()) << "each game's level manager is its own";
    }
}

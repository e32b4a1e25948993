// The pouring station in the batter scene: one tap, 4.6 s of pouring, then
// the oven through the loading screen.
#include <gtest/gtest.h>

#include "batter_util.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "game/batter/BatterMakePour.h"
#include "support/game/CrossSceneSetup.h"

using namespace batter;

namespace {
constexpr const char* kBowl = "PourStation/Bowl";
}

// The bowl is tapped on every pass before and after the one tap that counts, so the collider must
// refuse the early taps and stay off after the accepted one.
TEST(BatterPour, OneTapPoursAndHandsOverToTheOven) {
    Harness h("BatterMake");
    auto* pour = station<BatterMakePour>(h, kPourStation);
    std::string handedTo;
    // Copies LoadScene at the moment the loading scene loads. Reading it only at the end would not
    // show whether it was written in time.
    h.world().onSceneLoaded([&](const std::string& scene) {
        if (scene == "LoadingScene") handedTo = crossScene(h.world()).LoadScene;
    });

    h.find(kPourStation)->SetActive(true);
    h.runFrames(1);
    EXPECT_FALSE(showing(h, "MakeProcess")) << "the making stations go when the pouring starts";
    int enabledFrames = 0;
    // The 3 s limit stops the loop if the collider never comes on; the assertion after it then
    // reports that.
    while (!pour->BowlCol->enabled() && h.world().time() < 3) {
        h.tap(kBowl);  // still hopping in: nothing
        ++enabledFrames;
    }
    ASSERT_TRUE(pour->BowlCol->enabled());
    EXPECT_GT(enabledFrames, 10);
    EXPECT_FALSE(showing(h, "PourStation/Bowl/PourPar"));

    const double tapped = h.world().time();
    h.tap(kBowl);
    EXPECT_FALSE(pour->BowlCol->enabled());
    EXPECT_FALSE(showing(h, "PourStation/PourIndi"));

    bool pouredOut = false, enabledAgain = false;
    while (h.scene() == "BatterMake" && h.world().time() - tapped < 8) {
        if (h.find(kBowl)->activeInHierarchy()) h.tap(kBowl);
        else h.runFrames(1);
        // The station goes with its scene, so pour must not be read after the change.
        if (h.scene() != "BatterMake") break;
        enabledAgain = enabledAgain || pour->BowlCol->enabled();
        if (pour->PourSound->isPlaying()) pouredOut = true;
        // pouredOut latches once the sound has played, so the silence before the pour is not taken
        // for its end.
        if (pouredOut && !pour->PourSound->isPlaying()) {
            EXPECT_TRUE(showing(h, "PourStation/Bowl/PourPar")) << "the stream stays after the sound stops";
        }
    }
    EXPECT_TRUE(pouredOut);
    EXPECT_FALSE(enabledAgain) << "the bowl takes exactly one tap";
    EXPECT_EQ(h.scene(), "LoadingScene");
    EXPECT_NEAR(h.world().time() - tapped, 4.6, 2.5 / 60) << "tap to load";
    EXPECT_EQ(handedTo, "OvenBake") << "SceneName is written before the loading screen loads";
    EXPECT_EQ(h.services().store.GetInt("firsttime"), 1);
}

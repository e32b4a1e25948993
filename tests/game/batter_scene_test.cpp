// The whole batter scene played from its hints alone, as the autoplay player
// does; the batter and oven scenes dressed and cheered like every station.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoPlayer.h"
#include "batter_util.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Sound_Effect.h"
#include "game/flow/LevelMenager.h"
#include "support/game/CrossSceneSetup.h"

using namespace batter;

// The autoplay player acts before each frame and the stations are looked at after it. A stuck
// player or 120 s ends the loop, and the checks below then tell which happened.
TEST(BatterScene, HintsAloneLeadFromTheEggToTheOven) {
    Harness h("BatterMake");
    std::vector<std::string> woke;  // the order the completion events bring the stations in
    AutoPlayer player;
    while (h.scene() == "BatterMake" && h.world().time() < 120 && !player.stuck()) {
        player.beforeFrame(h.world());
        h.runFrames(1);
        if (h.scene() != "BatterMake") break;
        // A station is noted the first time it is seen active, so one that stays on for many
        // frames is listed once. The egg station is left out because no completion event in this
        // chain brings it in.
        for (const char* s : {kSugarStation, kFlourStation, kMixStation, kPourStation})
            if (h.find(s)->activeSelf() && std::find(woke.begin(), woke.end(), s) == woke.end())
                woke.push_back(s);
    }
    EXPECT_FALSE(player.stuck()) << player.stuckReason();
    EXPECT_EQ(h.scene(), "LoadingScene");
    EXPECT_EQ(crossScene(h.world()).LoadScene, "OvenBake");
    EXPECT_EQ(woke, (std::vector<std::string>{kSugarStation, kFlourStation, kMixStation, kPourStation}));
    EXPECT_LT(h.world().time(), 40) << "a child following the hints is done well within this";
}

TEST(BatterScene, EveryStationIsCheeredAndTheLastOneLeavesForTheOven) {
    Harness h("BatterMake");
    auto* fx = h.get<Sound_Effect>("Sound_Manager");
    cb::GameObject* emojis = h.find("EmojiBurst");
    int banners = 0, bursts = 0;
    bool bannerWas = false;
    // The children present at the start are the baseline, so they are not counted as a burst.
    size_t emojisWere = emojis->children().size();
    AutoPlayer player;
    while (h.scene() == "BatterMake" && h.world().time() < 60 && !player.stuck()) {
        player.beforeFrame(h.world());
        h.runFrames(1);
        if (h.scene() != "BatterMake") break;
        const bool banner = fx->Voice_Banner->activeSelf();
        // Adds one only when the banner goes from hidden to shown; a banner that stays up for 60
        // frames counts once.
        banners += banner && !bannerWas;
        bannerWas = banner;
        const size_t now = emojis->children().size();
        // Growth counts only from a resting count of two or fewer: 2 to 8 adds one burst, while 8
        // to 10 belongs to the same burst and adds none.
        bursts += now > emojisWere && emojisWere <= 2;  // Center and the template stand alone between bursts
        emojisWere = now;
    }
    EXPECT_EQ(h.scene(), "LoadingScene");
    EXPECT_EQ(banners, 5) << "egg, sugar, flour, mixing and pouring";
    EXPECT_EQ(bursts, 5);
}

TEST(BatterScene, BatterAndOvenWearTheCakeLinesWallsAndLeadHome) {
    struct Case { const char* afterBake; const char* wall; };
    const Case cases[] = {
        {"3.CaramelCreamCake", "kitchen_bg"},
        {"2.DollCakeCream", "kitchen_bg_alt"},
        {"3.StrawberryDecor", "kitchen_bg"},
    };
    for (const char* scene : {"BatterMake", "OvenBake"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scene) + " for " + c.afterBake);
            // Each of the six pairs of scene and cake gets a fresh harness, so neither the wall
            // nor the tap on the home button carries over to the next case.
            Harness h(scene, handedOver([&](game::CrossScene& s) { s.AfterBakeScene = c.afterBake; }));
            h.runFrames(2);
            EXPECT_EQ(h.get<cb::SpriteRenderer>("Background")->spriteName(), c.wall);
            h.tap("UI/HomeBtn");
            h.runFrames(1);
            EXPECT_EQ(h.scene(), "LoadingScene");
            EXPECT_EQ(crossScene(h.world()).LoadScene, "Mainmenu");
        }
    }
}

// The flow screens in their real scene files: first-run values, the level
// counters and their events, the selection screen's unlock rule and locks,
// the loading screen's decision, the splash and the scene fallback.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/services/local/LocalAds.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameConfig.h"
#include "game/flow/BgHandler.h"
#include "game/flow/HomeBtn.h"
#include "game/flow/LevelMenager.h"
#include "game/flow/ListScroller.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/NextBtnDelay.h"
#include "game/flow/SceneFallback.h"
#include "game/flow/SelectionObj.h"
#include "game/helpers/IndicationMov.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

using Events = std::vector<std::vector<std::string>>;

namespace {

// The expected event as the analytics record holds it: category, level name, action. The level is
// used as given, so callers pass the number shown to the child, counted from 1, not the table
// index.
std::vector<std::string> progression(int level, const std::string& action) {
    return {"Progression", "Level_" + std::to_string(level), action};
}

const char* kList = "UI/ListView/CakeParent/Cake";

// Cakes are counted from 0: cake(4, "Bright") gives "UI/ListView/CakeParent/Cake4/Bright", the
// fifth card.
std::string cake(int i, const char* part) { return std::string(kList) + std::to_string(i) + "/" + part; }

/// A scene with nothing but a home button, as every station has.
void openStation(Harness& h) {
    // What matters is that the scene is neither the menu nor the selection screen, so the home
    // button behaves as it does on a station. The level manager, kept across scenes, is still
    // there afterwards.
    cb::GameObject* g = h.world().newEmptyScene("BatterMake").root().createChild("Home");
    g->AddComponent<HomeBtn>();
}

}  // namespace

TEST(Flow, FirstRunValuesAndSoundSetting) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        int visible, levels, vib, sound;
        float master;
    };
    const Case cases[] = {
        {"fresh install", {}, 1, 0, 1, 1, 1},
        {"counters kept, Levels absent", {{"VisibleLevels", 4}, {"Vib", 1}, {"Sound", 1}}, 4, 0, 1, 1, 1},
        {"sound off", {{"VisibleLevels", 2}, {"Levels", 1}, {"Vib", 0}, {"Sound", 0}}, 2, 1, 0, 0, 0},
        {"sound from the switch buttons", {{"VisibleLevels", 3}, {"Levels", 2}, {"Vib", 1}, {"Sound", 2}}, 3, 2, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h("Mainmenu");
        // Stored before the first frame, because the menu reads and completes these values when it
        // starts.
        for (auto& [k, v] : c.stored) h.services().store.SetInt(k, v);
        // Half volume is a value that no case expects, so the check passes only if the menu really
        // sets the volume from "Sound": 0 mutes, while both 1 and 2 give full volume.
        h.world().audio().setMasterVolume(0.5f);
        h.runFrames(2);
        auto& s = h.services().store;
        EXPECT_EQ(s.GetInt("VisibleLevels"), c.visible);
        EXPECT_EQ(s.GetInt("Levels"), c.levels);
        EXPECT_EQ(s.GetInt("Vib"), c.vib);
        EXPECT_EQ(s.GetInt("Sound"), c.sound);
        EXPECT_FLOAT_EQ(h.world().audio().masterVolume(), c.master);
        EXPECT_EQ(h.get<cb::Text>("UI/Level/Number")->text, std::to_string(c.visible));
    }
}

TEST(Flow, LevelIncreaseCountsOnAndWrapsTheIndex) {
    struct Case { int visible, levels; bool fromSelection; int visibleAfter, levelsAfter, reported; };
    // "VisibleLevels" is the number the child sees and only goes up, while "Levels" is an index
    // from 0 to 5 into the level table. In the third case 5 + 1 wraps to 0 while 6 goes on to 7.
    // The event names the level just finished, so it carries the number from before the increase:
    // 6, not 7.
    const Case cases[] = {
        {1, 0, false, 2, 1, 1},
        {5, 4, false, 6, 5, 5},
        {6, 5, false, 7, 0, 6},   // the index wraps, the shown number goes on
        {9, 2, true, 10, 3, 3},   // a cake chosen on the selection screen reports "Levels" + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << "/" << c.levels << (c.fromSelection ? " selection" : ""));
        Harness h("Mainmenu");
        h.services().store.SetInt("VisibleLevels", c.visible);
        h.services().store.SetInt("Levels", c.levels);
        h.runFrames(2);
        // The manager registers itself when the menu starts, so it can be fetched only after the
        // frames above have run.
        LevelMenager* lm = crossScene(h.world()).Instance;
        ASSERT_NE(lm, nullptr);
        lm->isLevelSelectFormSelection = c.fromSelection;
        lm->LevelIncrease();
        EXPECT_EQ(h.services().store.GetInt("VisibleLevels"), c.visibleAfter);
        EXPECT_EQ(h.services().store.GetInt("Levels"), c.levelsAfter);
        // Compares the whole record, so a second event fails the test just as a wrong level number
        // does.
        EXPECT_EQ(h.services().analytics.events, Events{progression(c.reported, "Complete")});
        EXPECT_EQ(h.get<cb::Text>("UI/Level/Number")->text, std::to_string(c.visibleAfter));
    }
}

TEST(Flow, ProgressOutsideItsRangeIsRepairedNotFollowed) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        int visible, levels;  // after the menu started
        const char* warning;  // nullptr: none
        int visibleAfter, levelsAfter;  // after one more cake
    };
    // An index outside the table is wrapped by its six entries, also from below: -1 becomes 5, 6
    // becomes 0, and 999 = 166 * 6 + 3 becomes 3. The two counters are repaired independently: a
    // lost or negative level number becomes 1 and leaves a valid index alone. At INT_MAX the
    // number stays put, since adding one would overflow, while the index still moves from 4 to 5.
    const Case cases[] = {
        {"index below the table", {{"VisibleLevels", 3}, {"Levels", -1}}, 3, 5, "\"Levels\" = -1 is outside the level table; using 5", 4, 0},
        {"index just past the table", {{"VisibleLevels", 7}, {"Levels", 6}}, 7, 0, "\"Levels\" = 6 is outside the level table; using 0", 8, 1},
        {"index far past the table", {{"VisibleLevels", 2}, {"Levels", 999}}, 2, 3, "\"Levels\" = 999 is outside the level table; using 3", 3, 4},
        {"level number at the top saturates", {{"VisibleLevels", INT_MAX}, {"Levels", 4}}, INT_MAX, 4, nullptr, INT_MAX, 5},
        {"level number below the first", {{"VisibleLevels", -4}, {"Levels", 2}}, 1, 2, "\"VisibleLevels\" = -4 is below the first level; using 1", 2, 3},
        {"lost level number keeps the index", {{"Levels", 4}}, 1, 4, nullptr, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h("Mainmenu");
        for (auto& [k, v] : c.stored) h.services().store.SetInt(k, v);
        h.runFrames(2);
        auto& s = h.services().store;
        EXPECT_EQ(s.GetInt("VisibleLevels"), c.visible);
        EXPECT_EQ(s.GetInt("Levels"), c.levels);
        // The full list of warnings is compared, so a valid or merely absent value must pass
        // without one and a repair must warn exactly once.
        EXPECT_EQ(h.log().texts(cb::LogLevel::Warning),
                  c.warning ? std::vector<std::string>{std::string("progress: ") + c.warning} : std::vector<std::string>{});
        LevelMenager* lm = crossScene(h.world()).Instance;
        ASSERT_NE(lm, nullptr);
        lm->LevelIncrease();
        // Going on to play proves that the repaired index is usable: the scene handed over has to
        // be the table's entry at the new index. Reading it with at() makes an index outside the
        // table throw instead of reading stray memory.
        lm->PlayBtn();
        EXPECT_EQ(s.GetInt("VisibleLevels"), c.visibleAfter);
        EXPECT_EQ(s.GetInt("Levels"), c.levelsAfter);
        EXPECT_EQ(crossScene(h.world()).LoadScene, lm->SceneNames.at(static_cast<size_t>(c.levelsAfter)));
    }
}

TEST(Flow, AutoplaySeesALoopOfSceneLoadsThatNeverReachesAStation) {
    // Play leads to a scene with no file: loading screen, back to the menu, Play...
    Harness h("Mainmenu");
    installSceneFallback(h.world());
    AutoPlayer p;
    // The time limit only ends the test if the player fails to notice the loop; the assertion
    // after it then reports that it was not stuck.
    while (!p.stuck() && !p.finished() && h.world().time() < 300) {
        // Every menu brings its own level manager: each gets the broken table.
        if (LevelMenager* lm = crossScene(h.world()).Instance)
            for (std::string& scene : lm->SceneNames) scene = "NoSuchScene";
        // The player acts before the frame, so a press it makes is handled in the frame that
        // follows.
        p.beforeFrame(h.world());
        h.runFrames(1);
    }
    ASSERT_TRUE(p.stuck());
    EXPECT_NE(p.stuckReason().find("loop that never reaches a station"), std::string::npos) << p.stuckReason();
    EXPECT_NE(p.stuckReason().find("Mainmenu -> LoadingScene"), std::string::npos) << p.stuckReason();
}

TEST(Flow, PlayStartsTheLevelAndNextPlaysTheFollowingOne) {
    Harness h("Mainmenu");
    h.services().store.SetInt("VisibleLevels", 3);
    h.services().store.SetInt("Levels", 2);
    h.runFrames(2);
    h.tap("UI/Play/Button");
    // The tap fills in the hand-over values at once: index 2 stands for the strawberry cake, with
    // its first station and the scene to open after baking. The scene itself changes only in the
    // next frame, to the loading screen.
    EXPECT_EQ(crossScene(h.world()).LoadScene, "1.StrawberryCut");
    EXPECT_EQ(crossScene(h.world()).AfterBakeScene, "3.StrawberryDecor");
    EXPECT_TRUE(h.log().contains(" level is2"));
    h.runFrames(1);
    EXPECT_EQ(h.scene(), "LoadingScene");

    // Next on a decoration station: Complete for the old level, Start for the new one.
    LevelMenager* lm = crossScene(h.world()).Instance;
    ASSERT_NE(lm, nullptr) << "the manager is kept across scenes";
    // The order matters. LevelIncrease reports level 3 as complete and moves both counters on, and
    // only then can PlayBtn pick index 3, the doll cake, and report the start of level 4. Swapped,
    // the old level would start again.
    lm->LevelIncrease();
    lm->PlayBtn();
    EXPECT_EQ(crossScene(h.world()).LoadScene, "1.Dollpondant");
    EXPECT_EQ(crossScene(h.world()).DollCake_Num, 2);
    EXPECT_EQ(h.services().analytics.events,
              (Events{progression(3, "Start"), progression(3, "Complete"), progression(4, "Start")}));
}

TEST(Flow, EventsOfALevelChosenOnTheSelectionScreen) {
    // "Levels" = 2: Complete, Retry and Home all say level 3, whatever cake was chosen.
    Harness h("Mainmenu");
    // Six visible levels open every cake, so the doll in the last row can be tapped. The index
    // stays at 2, away from the chosen cake 4, so the events show which of the two numbers they
    // use.
    h.services().store.SetInt("VisibleLevels", 6);
    h.services().store.SetInt("Levels", 2);
    h.runFrames(2);
    h.tap("UI/SelectionBtn");
    h.runFrames(2);
    ASSERT_EQ(h.scene(), "Selection");
    // The yellow doll is in the last row: swipe the list up to reach it.
    h.pressAt({0, -3});
    h.dragTo({0, 3.5f}, 0, 12);
    h.release();
    // Gives the list time to come to rest after the swipe; the tap below needs the card standing
    // still on the screen.
    h.runFor(1.5);
    EXPECT_GT(h.get<cb::RectTransform>("UI/ListView/CakeParent")->anchoredPosition.y,
              0.9f * h.get<ListScroller>("UI/ListView/TouchArea")->maxScroll());
    h.tap(cake(4, "Bright"));
    EXPECT_EQ(crossScene(h.world()).LoadScene, "1.Dollpondant");
    EXPECT_EQ(crossScene(h.world()).DollCake_Num, 1);
    EXPECT_EQ(crossScene(h.world()).AfterBakeScene, "2.DollCakeCream");
    h.runFrames(2);
    ASSERT_EQ(h.scene(), "LoadingScene");

    openStation(h);
    h.runFrames(1);
    ASSERT_NE(crossScene(h.world()).Instance, nullptr);
    // The choice was made on the selection screen two scenes ago, and the flag has to survive with
    // the manager because it changes the number that Complete reports.
    EXPECT_TRUE(crossScene(h.world()).Instance->isLevelSelectFormSelection);
    h.get<HomeBtn>("Home")->SceneGo("Mainmenu");
    crossScene(h.world()).Instance->ReplayGameAnalytic();
    crossScene(h.world()).Instance->LevelIncrease();
    // Start carries the chosen cake's own number, index 4 + 1 = 5. The other three are built from
    // "Levels" + 1 = 3, among them the second Start, which comes from ReplayGameAnalytic.
    EXPECT_EQ(h.services().analytics.events, (Events{progression(5, "Start"), progression(3, "Home"),
                                                     progression(3, "Start"), progression(3, "Complete")}));
    // The increase counts on from the stored index, 2 to 3, and not from the cake that was chosen.
    EXPECT_EQ(h.services().store.GetInt("Levels"), 3);
}

TEST(Flow, HomeEventDependsOnTheScene) {
    struct Case { const char* where; bool expectEvent; };
    for (const Case& c : {Case{"station", true}, Case{"Selection", false}}) {
        SCOPED_TRACE(c.where);
        Harness h("Mainmenu");
        h.services().store.SetInt("VisibleLevels", 4);
        h.services().store.SetInt("Levels", 3);
        h.runFrames(2);
        crossScene(h.world()).Instance->PlayBtn();
        h.runFrames(1);
        // PlayBtn has just recorded a Start event. Clearing it leaves only what the home button
        // adds.
        h.services().analytics.events.clear();
        if (c.expectEvent) {
            openStation(h);
            h.runFrames(1);
            h.get<HomeBtn>("Home")->SceneGo("Mainmenu");
        } else {
            ASSERT_TRUE(h.world().loadSceneNow("Selection"));
            h.runFrames(2);
            h.tap("UI/HomeBtn");
        }
        EXPECT_EQ(h.services().analytics.events,
                  c.expectEvent ? Events{progression(4, "Home")} : Events{});
        // Both ways home hand over the menu and pass through the loading screen; only the
        // analytics event differs.
        EXPECT_EQ(crossScene(h.world()).LoadScene, "Mainmenu");
        h.runFrames(1);
        EXPECT_EQ(h.scene(), "LoadingScene");
    }
}

TEST(Selection, UnlockRuleOpensEarnedCakes) {
    struct Case { int visible, levels; int open; };
    // The number of open cakes follows "VisibleLevels" alone, at least 1 and at most 6. With 8
    // visible all six are open although the index has wrapped to 1, and likewise 6 with index 0. A
    // visible count of 0 here means that nothing is stored, as on a first visit.
    const Case cases[] = {{0, 0, 1}, {5, 4, 5}, {8, 1, 6}, {6, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << "/" << c.levels);
        Harness h("Selection");
        if (c.visible) {
            h.services().store.SetInt("VisibleLevels", c.visible);
            h.services().store.SetInt("Levels", c.levels);
        }
        h.runFrames(2);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Bright and Dark are checked separately, so a card that shows both or neither fails.
            EXPECT_EQ(h.find(cake(i, "Bright"))->activeSelf(), i < c.open);
            EXPECT_EQ(h.find(cake(i, "Dark"))->activeSelf(), i >= c.open);
        }
        EXPECT_EQ(h.services().ads.calls.front(), "showBanner");
    }
}

TEST(Selection, ListSlidesToThePositionTheLastCakeLeft) {
    struct Case { float contPos; bool toTheEnd; };
    // The list never slides past its end, wherever a station asks it to go.
    for (const Case& c : {Case{0, false}, Case{423.83f, false}, Case{1831.6f, true}}) {
        SCOPED_TRACE(c.contPos);
        Harness h("Selection", handedOver([&](game::CrossScene& s) { s.Cont_Pos = c.contPos; }));
        h.runFor(1);
        const float y = h.get<cb::RectTransform>("UI/ListView/CakeParent")->anchoredPosition.y;
        const float end = h.get<ListScroller>("UI/ListView/TouchArea")->maxScroll();
        // Makes sure the middle case lies inside the scroll range. Otherwise its position would be
        // cut to the end as well, and the case would say nothing about keeping a position.
        ASSERT_GT(end, 423.83f);
        EXPECT_NEAR(y, c.toTheEnd ? end : c.contPos, 0.5f);
    }
}

TEST(Selection, EveryCardInViewIsClearOfTheBannerAtBothEndsOfTheList) {
    // Where the list comes to rest at its start and at its end, a card is
    // wholly in view above the banner or out of view: never its frame cut by
    // the banner's top or by the screen's, at any shape from 4:3 to 2.4:1.
    struct Shape { int w, h; };
    for (const Shape s : {Shape{1024, 768}, Shape{1280, 800}, Shape{1920, 1080}, Shape{2400, 1000}}) {
        for (const float pos : {0.f, 1831.6f}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " list at " << pos);
            // The harness starts without a scene, so the unlocked level is stored and the screen
            // shape and banner share are in force before Selection is loaded and laid out.
            Harness h(handedOver([&](game::CrossScene& c) { c.Cont_Pos = pos; },
                                 cb::test::HarnessOptions{.screenWidth = s.w,
                                                          .screenHeight = s.h,
                                                          .narrowestAspect = game::config::kNarrowestAspect,
                                                          .bannerShare = cb::LocalAds::bannerShare()}));
            h.services().store.SetInt("VisibleLevels", 6);
            ASSERT_TRUE(h.world().loadSceneNow("Selection"));
            h.runFor(1.5);
            cb::Vec2 bannerMin, bannerMax;
            cb::LocalAds::bannerScreenRect(s.w, s.h, bannerMin, bannerMax);
            int inView = 0;
            for (int i = 0; i < 6; ++i) {
                cb::Vec2 c[4];
                h.get<cb::RectTransform>(kList + std::to_string(i))->screenCorners(c);
                // Smallest and largest of the four corners, so the result does not depend on the
                // order in which they are returned. Screen y grows upwards here: the banner's top
                // is bannerMax.y and the screen's top is its height.
                const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
                const float top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
                // Below the banner's top is the rest of the list, still to come.
                if (top <= bannerMax.y || bottom >= static_cast<float>(s.h)) continue;
                ++inView;
                EXPECT_GE(bottom, bannerMax.y) << "Cake" << i << " reaches under the banner's top";
                EXPECT_LE(top, static_cast<float>(s.h)) << "Cake" << i << " is cut by the screen's top";
            }
            // Cards out of view are skipped above, so without this a list scrolled quite out of
            // sight would pass with nothing checked.
            EXPECT_GE(inView, 4);
        }
    }
}

TEST(Selection, RewardedLockOpensForGoodOnlyWhenWatched) {
    // The lock's object name does three jobs: it ends the path, it is the placement the ad is
    // asked for with, and it is the key under which the opened lock is stored.
    const std::string lock = cake(1, "Dark/PinkDollLock");
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        Harness h("Selection");
        h.runFrames(2);
        h.tap(lock);
        h.tap(lock);  // a second tap while the ad is up asks for nothing more
        ASSERT_EQ(h.services().ads.pendingRewarded(), 1u);
        EXPECT_EQ(h.services().ads.pendingPlacement(), "PinkDollLock");
        // The ad's outcome arrives here, not at the tap. Until then the request is pending, which
        // is why the second tap can be seen to add none.
        h.services().ads.finishRewarded(watched);
        EXPECT_EQ(h.services().store.GetInt("PinkDollLock"), watched ? 1 : 0);
        EXPECT_EQ(h.find(cake(1, "Bright"))->activeSelf(), watched);
        EXPECT_EQ(h.find(cake(1, "Dark"))->activeSelf(), !watched);

        // Next visit: an open lock opens its cake at start, with no ad.
        ASSERT_TRUE(h.world().loadSceneNow("Selection"));
        // Loading the scene again builds new cards, so a bright cake can come only from the stored
        // key. After a skipped ad the key still reads 0 and the cake is dark again.
        h.runFrames(2);
        EXPECT_EQ(h.find(cake(1, "Bright"))->activeSelf(), watched);
        EXPECT_EQ(h.services().ads.pendingRewarded(), 0u);
    }
}

TEST(Loading, DecisionAndTiming) {
    struct Case {
        const char* what;
        int firsttime;
        bool ready;
        bool noDots;
        bool panel;
        double opensAfter;  // seconds after the scene starts, or after LoadAd with the panel
    };
    // Without an ad the next scene opens after 1.1 s plus 7 * 0.05 = 0.35 s for the cream dots,
    // 1.45 s in all; with the dots removed only the 1.1 s remain. The panel and its ad need both a
    // ready interstitial and a "firsttime" other than 0, which only the last case has.
    const Case cases[] = {
        {"first passage since launch", 0, true, false, false, 1.1 + 0.05 * 7},
        {"nothing ready", 1, false, false, false, 1.1 + 0.05 * 7},
        {"no cream dots", 0, true, true, false, 1.1},
        {"interstitial", 1, true, false, true, 1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h("LoadingScene", handedOver([](game::CrossScene& s) { s.LoadScene = "Mainmenu"; }));
        h.services().store.SetInt("firsttime", c.firsttime);
        h.services().ads.interstitialReady = c.ready;
        if (c.noDots) h.get<LoadingHandler>("Loading")->AllCream.clear();
        // Held as a Ref because the panel goes away with the loading scene while the polling below
        // may still ask for it.
        cb::Ref<cb::GameObject> panel(h.find("UI/LoadingAdPanel"));
        bool panelSeen = false;
        double adAt = -1;
        const bool opened = h.runUntil([&] {
            if (h.scene() == "Mainmenu") return true;
            panelSeen = panelSeen || (panel && panel->activeSelf());
            const auto& ads = h.services().ads.calls;
            // Notes the time only once, when the ad call is first seen, because the last case
            // measures its 1.1 s from that moment.
            if (adAt < 0 && !ads.empty() && ads.back() == "showInterstitial:SceneComplete") adAt = h.world().time();
            return false;
        }, 6);
        ASSERT_TRUE(opened);
        EXPECT_EQ(panelSeen, c.panel);
        EXPECT_EQ(adAt >= 0, c.panel);
        const double from = c.panel ? adAt : 0;
        // Allows one and a half sixtieths of a second, since the change is seen only after a whole
        // frame has run.
        EXPECT_NEAR(h.world().time() - from, c.opensAfter, 1.5 / 60);
    }
}

TEST(Splash, FrameRateBannerAndMenu) {
    struct Case { int memoryMb, fps; };
    // The two sizes sit on either side of the limit: 3000 MB still gets 30 frames a second, 3001
    // MB gets 60.
    for (const Case& c : {Case{3000, 30}, Case{3001, 60}}) {
        SCOPED_TRACE(c.memoryMb);
        Harness h("Splash", handedOver([](game::CrossScene& s) { s.Cont_Pos = 5; }));
        h.services().device.memoryMb = c.memoryMb;
        // Starts from 1, as Cont_Pos starts from 5, so that the splash visibly resets both to 0 in
        // its first frame.
        h.services().store.SetInt("firsttime", 1);
        auto* fill = h.get<cb::Image>("UI/LoadingBar/Fill");
        h.runFrames(1);
        EXPECT_EQ(h.world().targetFrameRate, c.fps);
        EXPECT_EQ(h.services().store.GetInt("firsttime"), 0);
        EXPECT_EQ(crossScene(h.world()).Cont_Pos, 0);
        // Stops just short of four seconds, with the bar all but full and no ad call made yet. The
        // 0.2 s that follow cross the change to the menu, and the banner is asked for once.
        h.runFor(3.9);
        EXPECT_EQ(h.scene(), "Splash");
        EXPECT_GT(fill->fillAmount, 0.99f);
        EXPECT_TRUE(h.services().ads.calls.empty());
        h.runFor(0.2);
        EXPECT_EQ(h.scene(), "Mainmenu");
        EXPECT_EQ(h.services().ads.calls, std::vector<std::string>{"showBanner"});
    }
}

TEST(Flow, PassageToAMissingSceneGoesBackToTheMenu) {
    Harness h("LoadingScene", handedOver([](game::CrossScene& s) { s.LoadScene = "NoSuchScene"; }));
    installSceneFallback(h.world());
    // Long enough for the loading screen to finish its wait, fail to open the scene and let the
    // fallback bring up the menu.
    h.runFor(2);
    EXPECT_EQ(h.scene(), "Mainmenu");
    EXPECT_TRUE(h.log().contains("scene \"NoSuchScene\" could not be opened; back to \"Mainmenu\""));
}

TEST(Flow, NextButtonPopsInAfterEachActivation) {
    Harness h;
    cb::GameObject* next = h.world().activeScene()->root().createChild("Next");
    next->AddComponent<NextBtnDelay>();
    for (int activation = 0; activation < 2; ++activation) {
        SCOPED_TRACE(activation);
        // Checked before any frame runs, in the second round right after the button was switched
        // on again: activation itself must bring the scale to nothing, or the button would flash
        // at full size.
        EXPECT_EQ(next->transform().localScale().x, 0.0f);
        h.runFor(1.45);
        EXPECT_EQ(next->transform().localScale().x, 0.0f);
        // The total is now 1.8 s: the wait is over and the pop-in has reached its final scale,
        // whose z of 0.6 differs from the x of 0.8.
        h.runFor(0.35);
        const cb::Vec3 s = next->transform().localScale();
        EXPECT_NEAR(s.x, 0.8f, 1e-4f);
        EXPECT_NEAR(s.z, 0.6f, 1e-4f);
        next->SetActive(false);
        next->SetActive(true);
    }
    // Hidden halfway through the pop-in: the next showing still starts from nothing.
    h.runFor(1.6);
    next->SetActive(false);
    next->SetActive(true);
    // An old pop-in that kept running would be at 1.6 + 0.2 = 1.8 s and show the full button. Zero
    // proves that the wait began anew.
    h.runFor(0.2);
    EXPECT_EQ(next->transform().localScale().x, 0.0f);
}

TEST(Flow, BackgroundDresserFollowsTheCakeLine) {
    struct Case { const char* afterBake; const char* table; const char* bg; };
    const Case cases[] = {
        {"3.CaramelCreamCake", "table_top_alt", "kitchen_bg_alt"},
        {"2.DollCakeCream", "table_top", "kitchen_bg"},
        {"3.StrawberryDecor", "shadow", "white_pixel"},  // the scene's own pictures stay
        {"", "shadow", "white_pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterBake);
        Harness h;
        crossScene(h.world()).AfterBakeScene = c.afterBake;
        cb::Assets& a = h.world().assets();
        cb::GameObject* root = h.world().activeScene()->root().createChild("Kitchen");
        auto* table = root->createChild("Table")->AddComponent<cb::SpriteRenderer>();
        auto* bg = root->createChild("Bg")->AddComponent<cb::SpriteRenderer>();
        // Both starting pictures differ from the four the dresser can put in, so the last two
        // cases can tell "left alone" from "dressed".
        table->sprite = a.sprite("common/shadow");
        bg->sprite = a.sprite("common/white_pixel");
        auto* d = root->AddComponent<BgHandler>();
        d->Tables = {table};
        d->Bgs = {bg};
        d->Caramel_tableSp = a.sprite("common/table_top_alt");
        d->Caramel_bgSp = a.sprite("common/kitchen_bg_alt");
        d->Doll_tableSp = a.sprite("common/table_top");
        d->Doll_bgSp = a.sprite("common/kitchen_bg");
        // The dresser works when it starts, so its lists and pictures and the hand-over value all
        // have to be set before this frame.
        h.runFrames(1);
        EXPECT_EQ(table->spriteName(), c.table);
        EXPECT_EQ(bg->spriteName(), c.bg);
    }
}

TEST(Selection, AHandShowsTheSwipeUntilTheChildScrolls) {
    const char* kHint = "UI/ListView/SwipeHint";
    {
        Harness h("Selection");
        h.runFrames(2);
        ASSERT_NE(h.get<IndicationMov>(kHint), nullptr);
        ASSERT_TRUE(h.find(kHint)->activeInHierarchy()) << "more cakes lie below";
        const cb::Transform& t = h.find(kHint)->transform();
        const cb::Vec3 start = t.localPosition();
        // The two waits sample one repeating slide: at 0.7 s the hand is well over 100 units up,
        // and at 1.42 s it has to be back within 30 units of its start.
        h.runFor(0.7);
        EXPECT_GT(t.localPosition().y, start.y + 100) << "the hand slides up the way the list goes";
        EXPECT_FLOAT_EQ(t.localPosition().x, start.x);
        h.runFor(0.72);
        EXPECT_LT(t.localPosition().y, start.y + 30) << "and starts again from below";

        h.pressAt({0, -2});
        // A short upward swipe in the list is enough to count as the child's own scrolling and to
        // put the hint away.
        h.dragTo({0, 0}, 0, 6);
        h.release();
        h.runFrames(1);
        EXPECT_FALSE(h.find(kHint)->activeSelf());
        h.runFor(2);  // the child has found the list moves: the hand does not come back
        EXPECT_FALSE(h.find(kHint)->activeSelf());
    }
    {
        // A finished cake left the list at its end: nothing more below to show.
        Harness h("Selection", handedOver([](game::CrossScene& s) { s.Cont_Pos = 1831.6f; }));
        h.runFor(1);
        EXPECT_FALSE(h.find(kHint)->activeSelf());
    }
}

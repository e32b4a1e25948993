// The grown-ups' corner behind the gate: each choice is stored at once and
// takes effect (volumes by group, calm motion); the play time sends play to
// the sleepy kitchen and the rest screen at a hand-over, and only the gate
// opens play again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/local/LocalAds.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"
#include "game/corner/GrownUpsCorner.h"
#include "game/corner/PlayTime.h"
#include "game/corner/RestScreen.h"
#include "game/emoji/EmojieHandler.h"
#include "game/settings/CalmPlay.h"
#include "game/settings/GrownUpsGate.h"
#include "support/Harness.h"

namespace keys = game::keys;

namespace {

// The search takes in inactive objects too, so a hidden gate is found as well; showing() is what
// tells it from an open one. Null therefore means either that no gate has been made in this scene
// yet or that it is closed.
GrownUpsGate* shownGate(Harness& h) {
    auto* g = h.world().activeScene()->root().GetComponentInChildren<GrownUpsGate>(true);
    return g && g->showing() ? g : nullptr;
}

// Answers the gate by tapping its keys as a grown-up would. The ASSERT leaves only this helper,
// not the test that called it, so a caller has to check for itself that what lies behind the gate
// has opened.
void passGate(Harness& h) {
    GrownUpsGate* gate = shownGate(h);
    ASSERT_NE(gate, nullptr) << "no gate in front of it";
    // Keeps its own copy of the numbers, since the last tap closes the gate while the loop is
    // still running.
    const std::vector<int> seq = gate->sequence();
    for (int n : seq) h.tap("GrownUpsGate/Card/Key" + std::to_string(n));
    h.runFor(0.2);
}

// Starts from the main menu with the settings panel closed and takes the whole way a grown-up
// takes, gate included. The pauses let each panel come up before the next tap. Gives null when the
// corner did not open, so callers assert on the result before they tap anything in it.
GrownUpsCorner* openCorner(Harness& h) {
    h.tap("UI/Settings");
    h.runFor(0.5);
    h.tap("UI/SettingsPanel/Pop/GrownUps");
    h.runFor(0.2);
    passGate(h);
    auto* c = h.world().activeScene()->root().GetComponentInChildren<GrownUpsCorner>(true);
    return c && c->gameObject().activeInHierarchy() ? c : nullptr;
}

std::string textOf(Harness& h, const std::string& path) { return h.get<cb::Text>(path)->text; }

}  // namespace

TEST(GrownUpsCorner, OnlyTheGateLeadsThereAndEachChoiceIsStoredAndShown) {
    Harness h("Mainmenu");
    h.runFor(1);
    h.tap("UI/Settings");
    h.runFor(0.5);
    h.tap("UI/SettingsPanel/Pop/GrownUps");
    h.runFor(0.2);
    ASSERT_NE(shownGate(h), nullptr);
    h.tap("GrownUpsGate/Card/Close");  // a child's tap beside the keys closes the gate
    h.runFor(0.2);
    // The corner is in the scene before anyone has passed the gate, only inactive. find() is used
    // without a null check, so a scene without that object would crash here instead of failing the
    // test.
    EXPECT_FALSE(h.find("GrownUpsCorner")->activeInHierarchy());

    h.tap("UI/SettingsPanel/Pop/GrownUps");
    h.runFor(0.2);
    passGate(h);
    GrownUpsCorner* corner = h.world().activeScene()->root().GetComponentInChildren<GrownUpsCorner>(true);
    ASSERT_TRUE(corner && corner->gameObject().activeInHierarchy());
    cb::PrefsStore& store = h.services().store;

    // One control in the corner: the button to tap once, the key it writes, and what should then
    // be stored and shown.
    struct Case {
        std::string button, key, text;  // text: the control's words after one tap ("" for a switch)
        int stored;
    };
    // These are the results of a first tap on a fresh store. Volumes are kept as steps down from
    // full, so one tap on Music goes from "full" to "half" and stores 1, while the play time is
    // kept as the minutes themselves, so "10 min" stores 10.
    const std::vector<Case> cases = {
        {"Card/Assist/Switch", keys::kAssistMode, "", 1},
        {"Card/Music/Steps", keys::kMusicVolumeDown, "half", 1},
        {"Card/Effects/Steps", keys::kEffectsVolumeDown, "half", 1},
        {"Card/Motion/Switch", keys::kReducedMotion, "", static_cast<int>(game::MotionChoice::Calm)},
        {"Card/Time/Steps", keys::kPlayTimeLimit, "10 min", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        h.tap("GrownUpsCorner/" + c.button);
        EXPECT_EQ(store.GetInt(c.key), c.stored);
        // Switches show their state with a picture and leave text empty, so no "/Value" label is
        // looked up for them.
        if (!c.text.empty()) {
            EXPECT_EQ(textOf(h, "GrownUpsCorner/" + c.button + "/Value"), c.text);
        }
    }
    EXPECT_EQ(h.get<cb::Image>("GrownUpsCorner/Card/Assist/Switch")->spriteName(), "toggle_on");
    // Music steps round through off and back to full.
    for (const char* want : {"low", "off", "full"}) {
        // Relies on the table above having left Music at "half" after one tap. Three more taps
        // then give low, off and full, which closes the round of four; another tap on Music added
        // earlier would shift each of these words.
        h.tap("GrownUpsCorner/Card/Music/Steps");
        EXPECT_EQ(textOf(h, "GrownUpsCorner/Card/Music/Steps/Value"), want);
    }
    h.tap("GrownUpsCorner/Card/Close");
    EXPECT_FALSE(corner->gameObject().activeInHierarchy());
}

TEST(GrownUpsCorner, ChoicesComeBackFromTheStoreAfterARestart) {
    // A restart is a new World on the same store: what it shows and applies comes from there.
    cb::PrefsStore kept;
    // Round 0 makes the choices and copies them into kept; round 1 starts a fresh Harness, puts
    // them back and only reads. kept is declared outside the loop because each Harness, with its
    // own store, is gone at the end of its round.
    for (int round = 0; round < 2; ++round) {
        Harness h("Mainmenu");
        if (round == 0) {
            h.runFor(1);
            GrownUpsCorner* c = openCorner(h);
            ASSERT_NE(c, nullptr);
            // Two taps on each control, so that the values differ from both the default and the
            // first step: Effects goes full, half, low (step 2) and the time goes to 10 and then
            // 20 minutes.
            h.tap("GrownUpsCorner/Card/Effects/Steps");
            h.tap("GrownUpsCorner/Card/Effects/Steps");
            h.tap("GrownUpsCorner/Card/Time/Steps");
            h.tap("GrownUpsCorner/Card/Time/Steps");
            // Only these two keys are carried over. Music stays unset, which is why round 1
            // expects its group at full volume.
            for (const char* k : {keys::kEffectsVolumeDown, keys::kPlayTimeLimit})
                kept.SetInt(k, h.services().store.GetInt(k));
            continue;
        }
        for (const char* k : {keys::kEffectsVolumeDown, keys::kPlayTimeLimit}) h.services().store.SetInt(k, kept.GetInt(k));
        // The values went into the store after the Harness was built, so they have to be applied
        // to this World by hand before the volumes are read.
        game::applyCalmPlay(h.world());
        // Step 2 is what two taps stored, the same step the corner shows as "low" further down.
        EXPECT_FLOAT_EQ(h.world().audio().groupVolume(cb::AudioGroup::Effects), game::volumeForStep(2));
        EXPECT_FLOAT_EQ(h.world().audio().groupVolume(cb::AudioGroup::Music), 1.0f);
        h.runFor(1);
        ASSERT_NE(openCorner(h), nullptr);
        EXPECT_EQ(textOf(h, "GrownUpsCorner/Card/Effects/Steps/Value"), "low");
        EXPECT_EQ(textOf(h, "GrownUpsCorner/Card/Time/Steps/Value"), "20 min");
    }
}

TEST(CalmPlay, MusicAndEffectsVolumesApplyToTheirOwnSources) {
    Harness h;
    cb::GameObject* music = h.world().activeScene()->root().createChild("Music");
    auto* tune = music->AddComponent<cb::AudioSource>();
    tune->group = cb::AudioGroup::Music;
    cb::GameObject* fx = h.world().activeScene()->root().createChild("Fx");
    // This source gets no group of its own. The last check shows that such a source follows the
    // Effects volume.
    auto* click = fx->AddComponent<cb::AudioSource>();
    cb::AudioClip clip;
    clip.name = "tone";
    // Far longer than the test runs, so both voices are still playing when the volumes are read
    // the second time.
    clip.duration = 100;
    tune->clip = click->clip = &clip;
    tune->loop = true;
    tune->volume = 0.5f;
    tune->Play();
    click->Play();
    // Lists the volume of each playing voice in the order they were started, tune first and click
    // second. The cast holds only while the Harness runs on SilentAudio.
    auto volumes = [&] {
        auto& silent = static_cast<cb::SilentAudio&>(h.world().audio());
        std::vector<float> v;
        for (const auto& voice : silent.voices()) v.push_back(voice.volume);
        return v;
    };
    // With nothing stored both groups are at full, so each voice has just its source's volume: 0.5
    // for the tune and the default 1.0 for the click.
    EXPECT_EQ(volumes(), (std::vector<float>{0.5f, 1.0f}));
    // Step 3 is off, so the tune goes from 0.5 to 0. Effects gets a different step, so a mix-up of
    // the two groups would show in the result.
    h.services().store.SetInt(keys::kMusicVolumeDown, 3);
    h.services().store.SetInt(keys::kEffectsVolumeDown, 1);
    game::applyCalmPlay(h.world());
    h.runFrames(1);  // playing sources follow within a frame
    EXPECT_EQ(volumes(), (std::vector<float>{0.0f, game::volumeForStep(1)}));
}

TEST(CalmPlay, ReducedMotionMakesBurstsSmallerAndFollowsTheSystemUnlessSet) {
    struct Case {
        int stored;
        bool systemAsks, calm;
    };
    // Stored 0 follows the system either way. Stored 1 is calm though the system does not ask for
    // it, and stored 2 is lively though the system does, so a choice made in the corner wins over
    // the device.
    for (const Case c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " system " << c.systemAsks);
        Harness h;
        // Both the device's wish and the stored choice must be in place before applyCalmPlay,
        // which settles them into the World's one reducedMotion flag.
        h.services().device.asksForLessMotion = c.systemAsks;
        h.services().store.SetInt(keys::kReducedMotion, c.stored);
        game::applyCalmPlay(h.world());
        EXPECT_EQ(h.world().reducedMotion(), c.calm);
    }

    // Counts what a single burst of 300 makes. Rate 0 and no loop keep other particles out, and
    // the count is read straight after Play with no frame run, so none has aged away. Calm has to
    // be set before Play, since the burst is made there.
    auto particlesOf = [](bool calm) {
        Harness h;
        h.world().setReducedMotion(calm);
        cb::GameObject* o = h.world().activeScene()->root().createChild("Confetti");
        auto* ps = o->AddComponent<cb::ParticleSystem>();
        ps->loop = false;
        ps->burst = 300;
        ps->rate = 0;
        ps->emitBox = {20, 1};
        ps->lifetime = 10;
        ps->Play();
        return ps->particleCount();
    };
    const int full = particlesOf(false), calm = particlesOf(true);
    EXPECT_EQ(full, 300);
    // Calm still shows something: with 300 at full, anything from 1 to 149 passes.
    EXPECT_GT(calm, 0);
    EXPECT_LT(calm, full / 2);

    // Plays one happy burst in a scene that has an EmojieHandler and gives the largest number of
    // emojis on the canvas at one time. What the canvas held before the burst is taken off. The
    // difference is unsigned, so it relies on the canvas not falling below that starting count.
    auto emojisOf = [](bool calm) {
        Harness h("4.CreamDecor");
        h.world().setReducedMotion(calm);
        auto* burst = h.world().activeScene()->root().GetComponentInChildren<EmojieHandler>(true);
        const size_t before = burst->canvas->children().size();
        burst->ShowHappy(5);
        size_t most = 0;  // emojis go as they finish, so count the most at once
        for (int f = 0; f < 120; ++f) {
            h.runFrames(1);
            most = std::max(most, burst->canvas->children().size() - before);
        }
        return most;
    };
    const size_t lively = emojisOf(false), quiet = emojisOf(true);
    // The calm count is fixed and checked exactly; the lively one only has to be larger, so its
    // size can change without touching this test.
    EXPECT_EQ(quiet, static_cast<size_t>(EmojieHandler::kCalmCount));
    EXPECT_GT(lively, quiet);
}

TEST(PlayTime, TheTimeUpEndsAtTheNextHandOverThenRestsUntilTheGate) {
    Harness h("BatterMake");
    // The keeper sits under the persistent root, so its count goes on from scene to scene; that is
    // why it is looked up there and not in the active scene.
    game::installPlayTime(h.world());
    cb::PrefsStore& store = h.services().store;
    store.SetInt(keys::kPlayTimeLimit, 10);
    h.runFor(1);
    EXPECT_EQ(h.world().persistentRoot().GetComponentInChildren<game::PlayTimeKeeper>(true)->played > 0.5, true);

    // Within the time a hand-over goes where it is meant to.
    h.world().LoadScene("LoadingScene");
    h.runFrames(2);
    EXPECT_EQ(h.scene(), "LoadingScene");

    // The limit is stored in minutes and played counts seconds: 10 minutes are 600, so 601 is just
    // over. Setting the count directly saves running ten minutes of frames. Play is not cut off at
    // this point; the next LoadScene is what acts on it.
    h.world().persistentRoot().GetComponentInChildren<game::PlayTimeKeeper>(true)->played = 10 * 60 + 1;
    // Asks for BatterMake but arrives in the sleepy kitchen, because the hand-over finds the time
    // used up.
    h.world().LoadScene("BatterMake");
    h.runFrames(2);
    EXPECT_EQ(h.scene(), game::kSleepyScene);
    EXPECT_EQ(store.GetInt(keys::kResting), 1) << "stored the moment the time was up";
    // The sleepy kitchen moves on to the rest screen by itself, so the test waits for it, up to 10
    // seconds.
    EXPECT_TRUE(h.runUntil([&] { return h.scene() == game::kRestScene; }, 10));

    // Every way back into play ends at the rest screen while it rests.
    for (const char* tried : {"Mainmenu", "LoadingScene", "1.CaramelMaking"}) {
        h.world().LoadScene(tried);
        h.runFrames(2);
        EXPECT_EQ(h.scene(), game::kRestScene) << tried;
    }
    // The gate opens inside the rest scene, and shownGate looks in whichever scene is active, so
    // the same helper passes it here.
    h.tap("UI/GrownUps");
    h.runFor(0.2);
    passGate(h);
    h.runFrames(2);
    EXPECT_EQ(h.scene(), "Mainmenu");
    EXPECT_EQ(store.GetInt(keys::kResting), 0);
    // Checked against a small bound and not zero, because frames have run since the gate was
    // passed and the new count is already going.
    EXPECT_LT(game::playedSeconds(h.world()), 5.0) << "the count starts again";
}

TEST(GrownUpsCorner, TheRowsThatDoSomethingTakeAPressOnTheirWordsToo) {
    // A grown-up reads "Privacy" and taps the word, not only the round icon
    // beside it; either opens the page, as either saves the pictures.
    for (const char* part : {"Icon", "Word"}) {
        SCOPED_TRACE(part);
        Harness h("Mainmenu");
        h.runFor(1);
        ASSERT_NE(openCorner(h), nullptr);
        // A reference to the live list of calls, emptied first so that the count below covers only
        // the tap on this part.
        std::vector<std::string>& calls = h.services().ads.calls;
        calls.clear();
        h.tap(std::string("GrownUpsCorner/Card/Privacy/") + part);
        // Exactly one: a press on the word or icon must reach the row's button, but must not set
        // it off twice.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "openPrivacyPolicy"), 1);
        h.tap(std::string("GrownUpsCorner/Card/Save/") + part);
        EXPECT_FALSE(textOf(h, "GrownUpsCorner/Card/Saved").empty());
    }
}

TEST(GrownUpsCorner, TheWholeCardStandsAboveTheBannerAtEveryShape) {
    struct Shape { int w, h; };
    // From 4:3 (1024x768) to 2.4:1 (2400x1000), so both the narrow and the very wide layouts are
    // tried.
    for (const Shape s : {Shape{1024, 768}, Shape{1280, 800}, Shape{1920, 1080}, Shape{2400, 1000}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Harness h("Mainmenu", cb::test::HarnessOptions{.screenWidth = s.w,
                                                       .screenHeight = s.h,
                                                       .narrowestAspect = game::config::kNarrowestAspect,
                                                       .bannerShare = cb::LocalAds::bannerShare()});
        h.runFor(1);
        ASSERT_NE(openCorner(h), nullptr);
        cb::Vec2 bannerMin, bannerMax, c[4];
        cb::LocalAds::bannerScreenRect(s.w, s.h, bannerMin, bannerMax);
        h.get<cb::RectTransform>("GrownUpsCorner/Card")->screenCorners(c);
        // Screen y grows upwards here, so the banner's upper edge is bannerMax.y and the card's
        // foot is its smallest y. Taking the least of all four corners keeps the check free of the
        // order in which they are given.
        EXPECT_GE(std::min({c[0].y, c[1].y, c[2].y, c[3].y}), bannerMax.y) << "the card's foot is under the banner";
        EXPECT_LE(std::max({c[0].y, c[1].y, c[2].y, c[3].y}), static_cast<float>(s.h)) << "the card's top is cut";
        // The close button is measured on its own, as a child can reach past its parent's rect and
        // the card fitting would not prove that the button does. The corner array is used again.
        h.get<cb::RectTransform>("GrownUpsCorner/Card/Close")->screenCorners(c);
        EXPECT_LE(std::max({c[0].y, c[1].y, c[2].y, c[3].y}), static_cast<float>(s.h)) << "the close button is cut";
    }
}

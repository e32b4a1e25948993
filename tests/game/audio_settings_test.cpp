// The sound-effect player, the music holder, the sound switch buttons and the
// settings panel, in the main menu and selection scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Button.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/GameConfig.h"
#include "game/audio/BgSoundHandler.h"
#include "game/audio/Sound_Effect.h"
#include "game/settings/SettingsObj.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

namespace {

// The cast is to a reference, so a world with another kind of audio throws std::bad_cast here
// instead of handing back a null that fails later.
cb::SilentAudio& silent(Harness& h) { return dynamic_cast<cb::SilentAudio&>(h.world().audio()); }

/// Silent audio that notes the master volume each clip starts under.
class MasterAtPlay : public cb::SilentAudio {
public:
    // Clip name and master volume, in the order the clips start. A test that compares the whole
    // list clears it first, so clips started by the scene itself don't count.
    std::vector<std::pair<std::string, float>> started;
    // The master volume is read at the moment of the call, before the clip is handed on. The
    // volume argument is left out of the record, so a clip that starts at zero under a full master
    // still shows 1.
    cb::VoiceId play(const cb::AudioClip& clip, float volume, bool loop) override {
        started.emplace_back(clip.name, masterVolume());
        return SilentAudio::play(clip, volume, loop);
    }
};

// Presses the button through its component, with no pointer or screen position involved. ASSERT_NE
// returns from this helper alone: with a wrong path the calling test is marked failed but runs on
// to its next line.
void click(cb::World& w, const char* path) {
    cb::GameObject* g = w.find(path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<cb::Button>()->click();
}

}  // namespace

// One-shot effects must leave the loop flag down, while station sounds raise it and keep running
// until StopLoopTime. Each case gets a new Harness, so a loop left by one row can't affect the
// next.
TEST(Audio, EffectPlayerClipsAndLoopFlag) {
    struct Case { void (Sound_Effect::*op)(); const char* clip; bool loopAfter; bool running; };
    const Case cases[] = {
        {&Sound_Effect::Click_SoundPlay, "button_click", false, false},
        {&Sound_Effect::LevelComplete_Method, "level_complete", false, false},
        {&Sound_Effect::OvenStart_Method, "oven_hum", true, true},
        {&Sound_Effect::BlenderMethod, "blender", true, true},
        {&Sound_Effect::WaterPouring_Method, "pour", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Harness h("Mainmenu");
        h.runFrames(2);
        auto* fx = h.get<Sound_Effect>("Sound_Manager");
        // Counted after the start-up frames, so sounds the menu starts by itself are not taken for
        // the effect under test.
        const size_t before = silent(h).played().size();
        (fx->*c.op)();
        ASSERT_EQ(silent(h).played().size(), before + 1);
        EXPECT_EQ(silent(h).played().back(), c.clip);
        EXPECT_EQ(fx->audio->loop, c.loopAfter);
        // runningSound() can be null, so the pointer is tested before isPlaying(). For one-shots a
        // null and a stopped sound both count as not running.
        EXPECT_EQ(fx->runningSound() && fx->runningSound()->isPlaying(), c.running);
        h.runFor(4);  // a running sound goes on past its clip's length
        EXPECT_EQ(fx->runningSound() && fx->runningSound()->isPlaying(), c.running);
        // Called for the one-shot rows too, where nothing runs: stopping must then leave the flag
        // down and start nothing.
        fx->StopLoopTime();
        EXPECT_FALSE(fx->audio->loop);
        EXPECT_FALSE(fx->runningSound() && fx->runningSound()->isPlaying());
    }
}

// Two praise calls overlap, half a second apart. The picture must belong to the second clip, while
// the hiding is timed from the first call: up at 1.45 s, gone at 1.55 s, when the second call is
// only 1.05 s old.
TEST(Audio, PraiseBannerFollowsTheLatestClipAndHidesOnTheFirstTimer) {
    Harness h("Mainmenu");
    h.runFrames(2);
    auto* fx = h.get<Sound_Effect>("Sound_Manager");
    cb::GameObject* banner = fx->Voice_Banner;
    // Effect_Sound and Voice_Effcet are parallel lists: the clip at index i belongs to the picture
    // at index i. Reordering one without the other breaks this lookup. A clip that isn't listed
    // gives null.
    auto pictureFor = [&](const std::string& clip) {
        for (size_t i = 0; i < fx->Effect_Sound.size(); ++i)
            if (fx->Effect_Sound[i]->name == clip) return fx->Voice_Effcet[i];
        return static_cast<const cb::Sprite*>(nullptr);
    };
    fx->effect_SoundPlay();
    h.runFor(0.5);
    fx->effect_SoundPlay();
    // The test doesn't assume which clip was picked. It takes the last one played and looks up its
    // picture.
    EXPECT_EQ(fx->Voice_staticEffect->sprite, pictureFor(silent(h).played().back()));
    h.runFor(0.5);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_NEAR(banner->transform().localScale().x, 0.4f, 1e-3f);
    h.runFor(0.45);  // 1.45 s after the first call
    EXPECT_TRUE(banner->activeSelf());
    h.runFor(0.1);
    EXPECT_FALSE(banner->activeSelf());
    // Now 1.95 s after the first call. The scale has gone back to 0 although the banner was
    // already inactive, so the next showing can grow from nothing.
    h.runFor(0.4);
    EXPECT_NEAR(banner->transform().localScale().x, 0.0f, 1e-3f);
}

// Follows the music through three scene changes. A new holder with other music takes over and the
// old one is destroyed; a new holder with the same music gives way, so the tune isn't restarted.
TEST(Audio, NewestMusicHolderReplacesTheEarlierOne) {
    Harness h("Mainmenu");
    h.runFrames(2);
    // A Ref turns false once its object is destroyed, which lets the test ask about the old holder
    // after the scene change without touching a dead pointer.
    cb::Ref<BgSoundHandler> menu(crossScene(h.world()).musicInstance);
    ASSERT_TRUE(menu);
    auto* menuMusic = h.get<cb::AudioSource>("BgSound/Music");
    EXPECT_TRUE(menuMusic->isPlaying());
    EXPECT_FLOAT_EQ(menuMusic->volume, 0.0f);  // comes in after two seconds
    h.runFor(2.05);
    EXPECT_FLOAT_EQ(menuMusic->volume, 0.4f);

    h.tap("UI/SelectionBtn");
    h.runFrames(1);
    ASSERT_EQ(h.scene(), "Selection");
    EXPECT_NE(crossScene(h.world()).musicInstance, menu.get());
    // Takeover and destruction are checked a frame apart: the new holder must be registered on the
    // first frame, the old one need only be gone by the second.
    h.runFrames(1);
    EXPECT_FALSE(menu) << "the earlier holder is destroyed";

    // The chosen cake's music plays on into its scenes.
    h.tap("UI/ListView/CakeParent/Cake0/Bright");
    h.runFrames(2);
    ASSERT_EQ(h.scene(), "LoadingScene");
    ASSERT_NE(crossScene(h.world()).musicInstance, nullptr);
    // Cake0 was tapped, so Music0 must be the one playing. Music2 stands for the tunes of the
    // cakes not chosen.
    EXPECT_TRUE(h.get<cb::AudioSource>("BgSound/Music0")->isPlaying());
    EXPECT_FALSE(h.get<cb::AudioSource>("BgSound/Music2")->isPlaying());

    // ... and on through the first station, whose holder of the same music steps aside.
    cb::Ref<cb::AudioSource> chosen(h.get<cb::AudioSource>("BgSound/Music0"));
    // Both the source and its holder are kept by reference, so a replacement that merely has the
    // same name and tune would still fail the checks below.
    cb::Ref<BgSoundHandler> holder(crossScene(h.world()).musicInstance);
    ASSERT_TRUE(h.runUntil([&] { return h.scene() == "1.CaramelMaking"; }, 30));
    // Checked frame by frame, because a gap or a dip in volume lasting a single frame would be
    // missed by one look at the end.
    for (int frame = 0; frame < 180; ++frame) {
        h.runFrames(1);
        // The reference is tested first, so a destroyed source is reported as a failure and
        // isPlaying() isn't called on it.
        ASSERT_TRUE(chosen && chosen->isPlaying()) << "frame " << frame;
        EXPECT_FLOAT_EQ(chosen->volume, 0.4f);
    }
    EXPECT_EQ(crossScene(h.world()).musicInstance, holder.get());
    EXPECT_FALSE(h.exists("BgSound/Music")) << "the station's own holder is gone";
}

// Builds the World by hand so that it can be given the recording audio. The registry, services and
// audio are declared before the World, which holds pointers to them, and therefore outlive it. The
// same store and audio serve both loads of the menu.
TEST(Audio, SoundSwitchMutesWithoutItsClickAndTheMuteSticks) {
    const cb::Registry types = makeComponentRegistry();
    cb::TestServices s;
    MasterAtPlay audio;
    cb::World::Options o;
    o.registry = &types;
    o.services = &s.services;
    o.audio = &audio;
    cb::World w(o);
    ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    // Drops the clips of the menu's start, since the comparison below is with the entire list.
    audio.started.clear();

    click(w, "UI/SoundSwitch/SoundOn");  // mute
    // Exactly one clip, started under a master of 1.0, while the next check finds the master at 0.
    // Together they fix the order: play the click, then mute. A second clip would fail too.
    EXPECT_EQ(audio.started, (std::vector<std::pair<std::string, float>>{{"button_click", 1.0f}}))
        << "the click starts first and is silenced with everything else";
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0);
    EXPECT_EQ(s.store.GetInt("Sound"), 0);
    EXPECT_FALSE(w.find("UI/SoundSwitch/SoundOn")->activeSelf());
    EXPECT_TRUE(w.find("UI/SoundSwitch/SoundOff")->activeSelf());

    // Back at the menu the game is still muted, and the switch says so.
    ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    // Loading the scene again must not raise the master, and the buttons must be set from the
    // stored 0 instead of their layout in the scene.
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0);
    EXPECT_TRUE(w.find("UI/SoundSwitch/SoundOff")->activeSelf());

    audio.started.clear();
    click(w, "UI/SoundSwitch/SoundOff");  // unmute: the volume is back before the click
    // The reverse order of muting: had the click started before the volume came back, 0 would be
    // recorded here.
    EXPECT_EQ(audio.started, (std::vector<std::pair<std::string, float>>{{"button_click", 1.0f}}));
    // These buttons store 2 for on, whereas the settings panel stores 1. Code that reads "Sound"
    // must therefore test for zero or non-zero, not for 1.
    EXPECT_EQ(s.store.GetInt("Sound"), 2);
    EXPECT_TRUE(w.find("UI/SoundSwitch/SoundOn")->activeSelf());
}

// Each row sets the stored values, opens the panel, then flips both switches once. In the first
// row a sound value of 2 shows as on and becomes 0, while a missing vibration key shows as off and
// becomes 1.
TEST(Settings, IconsFollowTheStoreAndSwitchesToggle) {
    struct Case {
        const char* what;
        int sound;
        int vib;  // -1: absent
        const char* soundIcon;
        const char* vibIcon;
        // Expected as soon as the panel is open, before a switch is touched.
        float master;
        int soundAfterClick;
        int vibAfterClick;
        const char* soundIconAfter;
        const char* vibIconAfter;
    };
    const Case cases[] = {
        {"sound from the switch buttons, vibration never set", 2, -1, "toggle_on", "toggle_off", 1, 0, 1,
         "toggle_off", "toggle_on"},
        {"both off", 0, 0, "toggle_off", "toggle_off", 0, 1, 1, "toggle_on", "toggle_on"},
        {"both on", 1, 1, "toggle_on", "toggle_on", 1, 0, 0, "toggle_off", "toggle_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h("Mainmenu");
        h.runFrames(2);
        auto& store = h.services().store;
        // Written after the menu has loaded, so the panel passes only if it reads the store when
        // it opens.
        store.SetInt("Sound", c.sound);
        if (c.vib < 0) store.DeleteKey("Vib");
        else store.SetInt("Vib", c.vib);
        // Forces the master to full, so that in the "both off" row the 0 expected below can only
        // come from opening the panel.
        h.world().audio().setMasterVolume(1);

        h.tap("UI/Settings");
        auto* panel = h.get<SettingsObj>("UI/SettingsPanel");
        EXPECT_EQ(panel->SoundImg->spriteName(), c.soundIcon);
        EXPECT_EQ(panel->VibImg->spriteName(), c.vibIcon);
        EXPECT_FLOAT_EQ(h.world().audio().masterVolume(), c.master);

        h.tap("UI/SettingsPanel/Pop/SoundRow/Switch");
        h.tap("UI/SettingsPanel/Pop/VibRow/Switch");
        EXPECT_EQ(store.GetInt("Sound"), c.soundAfterClick);
        EXPECT_EQ(store.GetInt("Vib"), c.vibAfterClick);
        EXPECT_EQ(panel->SoundImg->spriteName(), c.soundIconAfter);
        EXPECT_EQ(panel->VibImg->spriteName(), c.vibIconAfter);
        EXPECT_FLOAT_EQ(h.world().audio().masterVolume(), c.soundAfterClick ? 1.0f : 0.0f);

        // The vibration switch governs the game's vibrations.
        h.services().vibration.requests.clear();
        h.services().haptics().vibrate(10);
        EXPECT_EQ(h.services().vibration.requests.size(), c.vibAfterClick ? 1u : 0u);
    }
}

// The second round matters most: closing has to put the pop-up back to 0.9, or it would reopen at
// full size with nothing left to animate.
TEST(Settings, PanelPopsInEachTimeItShows) {
    Harness h("Mainmenu");
    h.runFrames(2);
    cb::GameObject* pop = h.find("UI/SettingsPanel/Pop");
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        h.tap("UI/Settings");
        // Looked at straight after the tap, while the pop-up is still growing from 0.9 towards 1.
        EXPECT_LT(pop->transform().localScale().x, 0.95f);
        h.runFor(0.3);
        EXPECT_NEAR(pop->transform().localScale().x, 1.0f, 1e-3f);
        h.tap("UI/SettingsPanel/Pop/Close");
        EXPECT_FALSE(h.find("UI/SettingsPanel")->activeSelf());
        EXPECT_NEAR(pop->transform().localScale().x, 0.9f, 1e-4f);
    }
    h.tap("UI/Settings");
    h.tap("UI/SettingsPanel/Pop/Rate");
    h.tap("UI/SettingsPanel/Pop/Privacy");
    // Compares the whole list: Rate opens one page, and Privacy must add none here because it goes
    // through the ads service.
    EXPECT_EQ(h.services().url.opened, std::vector<std::string>{game::config::kStorePageUrl});
    // A search instead of an exact match, since the ads service may have noted other calls since
    // the menu started.
    EXPECT_NE(std::find(h.services().ads.calls.begin(), h.services().ads.calls.end(), "openPrivacyPolicy"),
              h.services().ads.calls.end());
}

// The click sound must outlive the scene that started it. Each row starts directly in the scene
// whose button leads away.
TEST(Audio, ClickOfAButtonThatLeavesItsSceneIsStillPlayingInTheNextOne) {
    struct Case { const char* scene; const char* button; };
    const Case cases[] = {
        {"Mainmenu", "UI/Play/Button"},
        {"OvenBake", "UI/HomeBtn"},
        {"3.StrawberryDecor", "UI/NextBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Harness h(c.scene);
        h.runFrames(2);
        h.find(c.button)->SetActive(true);  // the end buttons wait for the finish
        h.get<cb::Button>(c.button)->click();
        ASSERT_TRUE(h.runUntil([&] { return h.scene() != c.scene; }, 1));
        h.runFrames(1);  // the next scene's first drawn frame
        const auto& voices = silent(h).voices();
        // Any matching voice will do, because the next scene may have started sounds of its own by
        // now.
        EXPECT_TRUE(std::any_of(voices.begin(), voices.end(),
                                [](const cb::SilentAudio::Voice& v) { return v.clip->name == "button_click"; }))
            << "in " << h.scene();
    }
}

TEST(Audio, MutedGameIsSilentFromTheMenusFirstFrame) {
    cb::TestServices s;
    cb::Registry types;
    cb::test::prepareHarness(s, types);
    // The store is filled after prepareHarness and before the scene loads, as the mute has to hold
    // for the first clip started.
    s.store.SetInt("Vib", 1);
    s.store.SetInt("Sound", 0);
    MasterAtPlay audio;
    cb::World::Options o;
    o.registry = &types;
    o.services = &s.services;
    o.audio = &audio;
    cb::World w(o);
    ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
    for (int i = 0; i < 3; ++i) w.frame(1.0 / 60);
    // Without this, the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(audio.started.empty()) << "the menu music starts";
    // The master is what counts here. The menu music begins at a source volume of 0 and comes in
    // later, so its own volume couldn't tell a muted game from an ordinary start.
    for (const auto& [clip, master] : audio.started) EXPECT_FLOAT_EQ(master, 0.0f) << clip << " started audible";
}

// "Vib" decides, for the device and for the icon. In the second row an old "VibrationPref" of 1 is
// present as well and must not switch vibration off.
TEST(Settings, VibrationSwitchAndDeviceAgree) {
    struct Case { const char* what; int vib; int pref; bool vibrates; };  // -1: absent
    const Case cases[] = {
        {"switch off in an older store", 0, -1, false},
        {"switch on, a stale off left behind", 1, 1, true},
        {"switch on", 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::TestServices s;
        cb::Registry types;
        cb::test::prepareHarness(s, types);
        s.store.SetInt("Sound", 1);
        s.store.SetInt("Vib", c.vib);
        // A pref of -1 leaves the key out altogether, which is a different case from storing a
        // value.
        if (c.pref >= 0) s.store.SetInt("VibrationPref", c.pref);
        cb::World::Options o;
        o.registry = &types;
        o.services = &s.services;
        cb::World w(o);
        ASSERT_TRUE(w.loadSceneNow("Mainmenu"));
        w.frame(1.0 / 60);
        // Asked before the settings are opened, so the stored switch must already have reached the
        // device during the scene's start.
        s.haptics().vibrate(10);
        EXPECT_EQ(s.vibration.requests.size(), c.vibrates ? 1u : 0u);
        // Opening the panel is what sets the icon, so it can't be read before this click.
        w.find("UI/Settings")->GetComponent<cb::Button>()->click();
        EXPECT_EQ(w.find("UI/SettingsPanel")->GetComponent<SettingsObj>()->VibImg->spriteName(),
                  c.vibrates ? "toggle_on" : "toggle_off");
    }
}

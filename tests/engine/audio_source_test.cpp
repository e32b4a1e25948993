// Audio sources over the silent backend (what headless runs and tests use),
// and the SDL_mixer backend on SDL's dummy sound device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

// Drives one source through a World whose sound backend is the silent one, then reads the
// backend's voice list after each change. The hum holds the looping voice and the pop the short
// ones, so the size of the list tells which of them is still sounding.
TEST(AudioSourceTest, PlayStopOneShotsAndSilenceWhenHidden) {
    SilentAudio audio;
    World::Options o;
    o.audio = &audio;
    World w(o);
    AudioClip hum{"mixer_hum", "", "effect", 2.0f, false, {}};
    AudioClip pop{"pop", "", "effect", 0.3f, false, {}};
    GameObject* g = w.newEmptyScene("Audio").root().createChild("Mixer");
    auto* src = addComp<AudioSource>(g, "AudioSource");
    src->clip = &hum;
    src->loop = true;
    src->volume = 0.5f;
    src->Play();
    // The scale passed here multiplies the source's own volume: 0.5 x 0.5 gives the 0.25 expected
    // of the second voice.
    src->PlayOneShot(&pop, 0.5f);
    ASSERT_EQ(audio.voices().size(), 2u);
    EXPECT_TRUE(audio.voices()[0].loop);
    EXPECT_FALSE(audio.voices()[1].loop) << "one-shots never loop";
    EXPECT_FLOAT_EQ(audio.voices()[1].volume, 0.25f);
    // Sixty frames make one second of play, well past the pop's 0.3 s, so its voice must have left
    // the list by then.
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_TRUE(src->isPlaying()) << "a looping clip outlasts its length";
    EXPECT_EQ(audio.voices().size(), 1u) << "the one-shot ended";

    src->volume = 0.2f;  // set straight on the field, as scene code does
    // Writing the field tells the backend nothing; a frame has to pass before the running voice
    // takes the new volume.
    w.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(audio.voices()[0].volume, 0.2f);

    g->SetActive(false);
    EXPECT_TRUE(audio.voices().empty()) << "hiding the object silences it";
    EXPECT_FALSE(src->isPlaying());

    // Set while the object is still hidden, so it is the enabling on the next line that starts the
    // clip.
    src->playOnAwake = true;
    g->SetActive(true);
    EXPECT_TRUE(src->isPlaying()) << "playOnAwake plays on each enabling";
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    // Detached, the pop keeps a voice of its own when the source goes. The source's volume is
    // still 0.2 from above, so this starts at 0.2 x 0.5 = 0.1.
    src->PlayOneShotDetached(&pop, 0.5f);
    Component::Destroy(g);
    // Destroy only marks the object; the frame carries it out, and uses up 1/60 s of the pop as
    // well.
    w.frame(1.0 / 60);
    ASSERT_EQ(audio.voices().size(), 1u) << "destroying the object silences it, all but its detached one-shot";
    EXPECT_EQ(audio.voices()[0].clip, &pop);
    EXPECT_FLOAT_EQ(audio.voices()[0].volume, 0.1f) << "at the source's volume when it started";
    // Twenty more frames are about 0.33 s, more than the 0.28 s or so the pop has left.
    for (int i = 0; i < 20; ++i) w.frame(1.0 / 60);
    EXPECT_TRUE(audio.voices().empty()) << "and it ends by itself";
}

namespace {
// Silence as a 16-bit mono WAV at 22050 Hz.
void writeSilentWav(const std::string& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const int rate = 22050;
    out.write("RIFF", 4); u32(36 + samples * 2); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1);
    u32(rate); u32(rate * 2); u16(2); u16(16); out.write("data", 4); u32(samples * 2);
    for (int i = 0; i < samples; ++i) u16(0);
}
// Effects "quiet0".. of half a second each: about 88 KB once decoded for
// the device.
std::vector<AudioClip> halfSecondClips(const cbtest::TempDir& dir, int n) {
    std::vector<AudioClip> clips;
    for (int k = 0; k < n; ++k) {
        const std::string file = (dir.path / ("quiet" + std::to_string(k) + ".wav")).string();
        writeSilentWav(file, 22050 / 2);
        clips.push_back({"quiet" + std::to_string(k), file, "effect", 0.5f, false, {}});
    }
    return clips;
}
}  // namespace

TEST(MixerAudioTest, VoicesOnTheDummyDevice) {
    // SDL reads the driver's name when its audio starts, so this must come before the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto audio = MixerAudio::open(why);
    ASSERT_TRUE(audio) << why;
    cbtest::TempDir dir;
    const std::string file = (dir.path / "quiet.wav").string();
    writeSilentWav(file, 22050);  // a second
    AudioClip clip{"quiet", file, "effect", 1.0f, false, {}};
    AudioClip missing{"missing", (dir.path / "nope.wav").string(), "effect", 1.0f, false, {}};
    // Id 0 stands for no voice, which is why the other tests of play compare against it.
    EXPECT_EQ(audio->play(missing, 1, false), 0) << "a clip that cannot load does not play";

    const VoiceId a = audio->play(clip, 0.5f, true);
    ASSERT_NE(a, 0);
    EXPECT_TRUE(audio->isPlaying(a));
    // Changed after the voice began, so the channel already playing must be updated too.
    audio->setMasterVolume(0.5f);
    bool found = false;  // its channel plays at voice volume x master volume
    // SDL_mixer's full volume is 128, so 0.5 x 0.5 x 128 = 32. Passing -1 asks for a channel's
    // volume without setting it.
    for (int ch = 0; ch < audio->channels(); ++ch) found |= Mix_Playing(ch) && Mix_Volume(ch, -1) == 32;
    EXPECT_TRUE(found);
    audio->stop(a);
    EXPECT_FALSE(audio->isPlaying(a));
    const VoiceId b = audio->play(clip, 1, false);
    EXPECT_NE(b, a);
    EXPECT_FALSE(audio->isPlaying(a)) << "a stopped voice stays stopped when its channel is reused";
    EXPECT_TRUE(audio->isPlaying(b));
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(b));
}

// Decoded clips past the budget go, those played longest ago first, never one
// that is playing; a clip that went plays again, decoded anew.
TEST(MixerAudioTest, DecodedClipsAreKeptWithinABudget) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto audio = MixerAudio::open(why);
    ASSERT_TRUE(audio) << why;
    cbtest::TempDir dir;
    const std::vector<AudioClip> clips = halfSecondClips(dir, 5);
    const VoiceId music = audio->play(clips[0], 1, true);
    ASSERT_NE(music, 0);
    const size_t one = audio->keptBytes();
    ASSERT_GT(one, 0u);
    audio->setKeptBudget(one * 2 + one / 2);  // room for two and a half clips
    for (int k = 1; k < 5; ++k) {
        const VoiceId v = audio->play(clips[static_cast<size_t>(k)], 1, false);
        ASSERT_NE(v, 0);
        audio->stop(v);
        EXPECT_LE(audio->keptBytes(), one * 2 + one / 2) << "clip " << k;
    }
    EXPECT_TRUE(audio->isPlaying(music)) << "the looping clip was never freed under its channel";
    const VoiceId again = audio->play(clips[1], 1, false);
    EXPECT_NE(again, 0) << "a clip that went is decoded again";
    EXPECT_TRUE(audio->isPlaying(again));
    audio->stopAll();
}

// However many long clips play at once, what they hold decoded stays within
// the limit: the one that would pass it is not played and says so once; it
// plays once another has stopped.
TEST(MixerAudioTest, ClipsPlayingTogetherStayWithinALimit) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto audio = MixerAudio::open(why);
    ASSERT_TRUE(audio) << why;
    cbtest::TempDir dir;
    const std::vector<AudioClip> clips = halfSecondClips(dir, 4);
    std::vector<VoiceId> voices{audio->play(clips[0], 1, true)};
    const size_t one = audio->keptBytes();
    ASSERT_GT(one, 0u);
    audio->setKeptBudget(0);  // nothing is kept that is not playing
    audio->setDecodedLimit(one * 3 + one / 2);
    voices.push_back(audio->play(clips[1], 1, true));
    voices.push_back(audio->play(clips[2], 1, true));
    for (VoiceId v : voices) ASSERT_NE(v, 0);
    log::Capture cap;
    EXPECT_EQ(audio->play(clips[3], 1, true), 0);
    EXPECT_EQ(audio->play(clips[3], 1, true), 0) << "still no room";
    EXPECT_EQ(audio->keptBytes(), one * 3);
    const std::string refusal = "sound \"quiet3\" (" + clips[3].file + ") is not played: the sounds playing now hold";
    int said = 0;
    for (const auto& line : cap.lines) said += line.text.rfind(refusal, 0) == 0 && line.level == LogLevel::Warning;
    EXPECT_EQ(said, 1) << "the refusal is said once";
    for (VoiceId v : voices) EXPECT_TRUE(audio->isPlaying(v)) << "the others play on";
    audio->stop(voices[1]);
    const VoiceId late = audio->play(clips[3], 1, true);
    EXPECT_NE(late, 0) << "room again once one stopped";
    EXPECT_LE(audio->keptBytes(), one * 3 + one / 2);
    audio->stopAll();
}

// Music streams from its file (nothing decoded is kept), one track at a time;
// a track or an effect whose file comes later (the browser fetches it while
// the child plays) is heard once it is in.
TEST(MixerAudioTest, MusicStreamsAndWaitsForItsFile) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto audio = MixerAudio::open(why);
    ASSERT_TRUE(audio) << why;
    cbtest::TempDir dir;
    const std::string menuFile = (dir.path / "menu.wav").string();
    const std::string lateFile = (dir.path / "late.wav").string();
    const std::string tapFile = (dir.path / "tap.wav").string();
    writeSilentWav(menuFile, 22050);
    AudioClip menu{"menu", menuFile, "music", 1.0f, true, {}};
    AudioClip late{"late", lateFile, "music", 1.0f, true, {}};
    AudioClip tap{"tap", tapFile, "effect", 0.5f, false, {}};

    const VoiceId a = audio->play(menu, 0.5f, true);
    ASSERT_NE(a, 0);
    EXPECT_TRUE(audio->isPlaying(a));
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(audio->keptBytes(), 0u) << "the track is not decoded whole";
    audio->setMasterVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    const VoiceId b = audio->play(late, 1, true);
    ASSERT_NE(b, 0);
    EXPECT_FALSE(audio->isPlaying(a)) << "the next track replaces the one before";
    EXPECT_TRUE(audio->isPlaying(b)) << "an awaited track counts as playing";
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(audio->play(tap, 1, false), 0);
    writeSilentWav(lateFile, 22050);
    writeSilentWav(tapFile, 2205);
    audio->update(0.1);
    EXPECT_FALSE(Mix_PlayingMusic()) << "the file is looked for a few times a second, not every frame";
    audio->update(0.2);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(audio->isPlaying(b));
    EXPECT_NE(audio->play(tap, 1, false), 0) << "an effect whose file came plays";

    audio->setPaused(true);
    EXPECT_TRUE(Mix_PausedMusic());
    audio->setPaused(false);
    audio->stop(b);
    EXPECT_FALSE(audio->isPlaying(b));
    EXPECT_FALSE(Mix_PlayingMusic());
    const VoiceId c = audio->play(menu, 1, true);
    audio->stopAll();
    EXPECT_FALSE(audio->isPlaying(c));
    EXPECT_FALSE(Mix_PlayingMusic());
}

// The frames a family would see stutter: a music track starting, and the
// first loading screen (the first scene change into a station). From the
// splash, the autoplay player plays on through the first stations of a cake,
// headless at 1920x1080 on SDL's software renderer, every frame drawn, with
// the real sound mixer (on SDL's dummy audio device where there is no other).
// Reports frame_worst_music_start_ms (the slowest frame among those that
// start a music track and the two after each) and frame_worst_first_loading_ms
// (the slowest from the frame that opens the first loading screen to the
// second frame of the scene after it), each with how many frames it covers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"

namespace {
using Clock = std::chrono::steady_clock;

// The mixer, noting each music track it is asked to start.
class NotingAudio : public cb::AudioSystem {
public:
    explicit NotingAudio(cb::AudioSystem& inner) : inner_(inner) {}
    cb::VoiceId play(const cb::AudioClip& clip, float volume, bool loop) override {
        if (clip.kind == "music") ++musicStarts;
        return inner_.play(clip, volume, loop);
    }
    void stop(cb::VoiceId v) override { inner_.stop(v); }
    bool isPlaying(cb::VoiceId v) const override { return inner_.isPlaying(v); }
    void setVolume(cb::VoiceId v, float volume) override { inner_.setVolume(v, volume); }
    void stopAll() override { inner_.stopAll(); }
    void update(double dt) override { inner_.update(dt); }
    int musicStarts = 0;

protected:
    void applyMasterVolume() override { inner_.setMasterVolume(master_); }
    void applyPause() override { inner_.setPaused(paused_); }

private:
    cb::AudioSystem& inner_;
};

void BM_MusicStartAndFirstLoading(benchmark::State& state) {
    const cb::Registry types = makeComponentRegistry();
    cb::log::setLevel(cb::LogLevel::Error);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    std::unique_ptr<cb::AudioSystem> mixer = cb::MixerAudio::open(why);
    if (!mixer) {
        state.SkipWithError(("no sound mixer: " + why).c_str());
        return;
    }
    const cb::Font* font = cb::Assets().font("Quicksand-Bold");
    auto backend = cb::makeHeadlessBackend(1920, 1080, font ? font->file : "", why);
    if (!backend) {
        state.SkipWithError(why.c_str());
        return;
    }
    double worstMusic = 0, worstLoading = 0;
    int musicFrames = 0, loadingFrames = 0;
    for (auto _ : state) {
        NotingAudio audio(*mixer);
        cb::World::Options o;
        o.registry = &types;
        o.audio = &audio;
        o.screenWidth = 1920;
        o.screenHeight = 1080;
        cb::World w(o);
        w.setRenderer(&backend->renderer());
        w.setSnapshotRenderer(&backend->renderer());
        if (!w.loadSceneNow("Splash")) {
            state.SkipWithError("Splash does not load");
            break;
        }
        AutoPlayer player;
        // 0: before the first loading screen; 1: on it or the scene after it; 2: past that.
        int loading = 0, afterLoading = 0, musicLeft = 0;
        for (int i = 0; i < 60 * 90 && !player.stuck(); ++i) {
            player.beforeFrame(w);
            const int starts = audio.musicStarts;
            const std::string before = w.activeSceneName();
            const auto t0 = Clock::now();
            w.frame(1.0 / 60);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (audio.musicStarts != starts) musicLeft = 3;
            if (musicLeft > 0) {
                --musicLeft;
                ++musicFrames;
                worstMusic = std::max(worstMusic, ms);
            }
            const std::string now = w.activeSceneName();
            if (loading == 0 && now == "LoadingScene") loading = 1;
            if (loading == 1) {
                ++loadingFrames;
                worstLoading = std::max(worstLoading, ms);
                if (before != "LoadingScene" && now != "LoadingScene" && before == now && ++afterLoading >= 2)
                    loading = 2;
            }
            // A second past the scene after the loading screen, its music has started.
            if (loading == 2 && musicLeft == 0 && ++afterLoading >= 60) break;
        }
        w.setRenderer(nullptr);
        w.setSnapshotRenderer(nullptr);
        mixer->stopAll();
        if (player.stuck()) state.SkipWithError(("autoplay stuck: " + player.stuckReason()).c_str());
    }
    if (musicFrames > 0) {
        state.counters["frame_worst_music_start_ms"] = worstMusic;
        state.counters["frame_worst_music_start_frames"] = musicFrames;
    }
    if (loadingFrames > 0) {
        state.counters["frame_worst_first_loading_ms"] = worstLoading;
        state.counters["frame_worst_first_loading_frames"] = loadingFrames;
    }
    cb::log::setLevel(cb::LogLevel::Info);
}
BENCHMARK(BM_MusicStartAndFirstLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

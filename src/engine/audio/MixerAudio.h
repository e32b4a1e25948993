#pragma once
// The sound device through SDL_mixer: each voice is a mixer channel, each
// clip file is decoded into a chunk when first played. Decoded clips are kept
// for playing again up to a budget; past it the ones played longest ago that
// no channel plays go (a long music clip is megabytes decoded, and six cakes
// play them all). Music is a long looping clip like any other. The master
// volume scales every channel.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"

struct Mix_Chunk;

namespace cb {

class MixerAudio : public AudioSystem {
public:
    /// Opens the audio device; null (with the reason) when there is none.
    static std::unique_ptr<MixerAudio> open(std::string& whyNot);
    ~MixerAudio() override;

    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId v) override;
    bool isPlaying(VoiceId v) const override;
    void setVolume(VoiceId v, float volume) override;
    void stopAll() override;
    void update(double dt) override {}

    int channels() const { return static_cast<int>(channels_.size()); }
    /// Bytes of decoded clips kept now; past the budget (16 MB unless set)
    /// the clips played longest ago that no channel plays are freed.
    size_t keptBytes() const { return keptBytes_; }
    void setKeptBudget(size_t bytes) { budget_ = bytes; }

protected:
    void applyMasterVolume() override;
    void applyPause() override;

private:
    MixerAudio() = default;
    struct Channel {
        VoiceId voice = 0;
        float volume = 1;
    };
    Mix_Chunk* chunk(const AudioClip& clip);
    bool playing(const Mix_Chunk* c) const;
    void keepWithinBudget(const Mix_Chunk* fresh);
    int channelOf(VoiceId v) const;
    void setChannelVolume(int ch);
    struct Kept {
        Mix_Chunk* chunk = nullptr;
        unsigned long long lastPlayed = 0;
    };
    std::unordered_map<std::string, Kept> chunks_;  // by file: clips of another Assets reuse them
    size_t keptBytes_ = 0;
    size_t budget_ = 16u << 20;
    unsigned long long plays_ = 0;
    std::vector<std::string> failed_;
    std::vector<Channel> channels_;
    VoiceId next_ = 1;
};

}  // namespace cb

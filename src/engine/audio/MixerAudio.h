#pragma once
// The sound device through SDL_mixer: each voice is a mixer channel, each
// clip file is decoded once into a chunk and kept for the run. Music is a long
// looping clip like any other. The master volume scales every channel.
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
    int channelOf(VoiceId v) const;
    void setChannelVolume(int ch);
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file: clips of another Assets reuse them
    std::vector<std::string> failed_;
    std::vector<Channel> channels_;
    VoiceId next_ = 1;
};

}  // namespace cb

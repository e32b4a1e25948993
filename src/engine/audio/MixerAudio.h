#pragma once
// The sound device through SDL_mixer: each voice is a mixer channel, each
// clip file is decoded into a chunk when first played. Decoded clips are kept
// for playing again up to a budget; past it the ones played longest ago that
// no channel plays go. Playing ones too stay within a limit: a clip that
// would pass it while the others play is not played. Music (a clip of kind "music") is streamed from its
// file as it plays instead, one track at a time: decoded whole it would be
// megabytes and tens of milliseconds of a frame. A track whose file is not
// there yet (the browser fetches it while the child plays) starts once it
// is; so does an effect played after its file came. The master volume scales
// every voice.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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
    void update(double dt) override;

    int channels() const { return static_cast<int>(channels_.size()); }
    /// Bytes of decoded clips kept now; past the budget (16 MB unless set)
    /// the clips played longest ago that no channel plays are freed.
    size_t keptBytes() const { return keptBytes_; }
    void setKeptBudget(size_t bytes) { budget_ = bytes; }
    /// What decoded clips may hold at once, the playing ones too (64 MB
    /// unless set): a clip that would pass it while the others play is not
    /// played, and says so once.
    void setDecodedLimit(size_t bytes) { limit_ = bytes; }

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
    VoiceId playMusic(const AudioClip& clip, float volume, bool loop);
    bool startMusic();
    void stopMusic();
    void setMusicVolume();
    bool playing(const Mix_Chunk* c) const;
    void keepWithinBudget(const Mix_Chunk* fresh);
    bool freeOldest(const Mix_Chunk* fresh);
    bool makeRoom(size_t bytes);
    int channelOf(VoiceId v) const;
    void setChannelVolume(int ch);
    struct Kept {
        Mix_Chunk* chunk = nullptr;
        unsigned long long lastPlayed = 0;
    };
    std::unordered_map<std::string, Kept> chunks_;  // by file: clips of another Assets reuse them
    size_t keptBytes_ = 0;
    size_t budget_ = 16u << 20;
    size_t limit_ = 64u << 20;
    std::unordered_map<std::string, size_t> overLimit_;  // by file: bytes it decodes to
    unsigned long long plays_ = 0;
    std::vector<std::string> failed_;
    std::vector<Channel> channels_;
    VoiceId next_ = 1;
    struct Music {
        VoiceId voice = 0;
        Mix_Music* stream = nullptr;  // null while its file is awaited
        std::string name, file;
        float volume = 1;
        bool loop = false;
        double sinceLook = 0;  // seconds since the awaited file was looked for
    };
    Music music_;
};

}  // namespace cb

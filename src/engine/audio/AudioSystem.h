#pragma once
// The sound device as AudioSource components use it: voices that play a clip
// once or looped, with a volume, and a listener master volume that lasts
// across scenes. The silent backend keeps the same state (a voice plays for
// its clip's duration of game time) so headless runs behave like real ones.
#include <vector>

#include "engine/core/AssetTypes.h"

namespace cb {

using VoiceId = int;

/// What a sound is to the listener: a grown-up sets music and effects apart.
enum class AudioGroup { Effects, Music };

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    /// Starts a clip; 0 when it cannot play (no clip, no free channel).
    virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId v) = 0;
    virtual bool isPlaying(VoiceId v) const = 0;
    virtual void setVolume(VoiceId v, float volume) = 0;
    virtual void stopAll() = 0;
    /// Advances by a frame's unscaled time (the silent backend ends voices here).
    virtual void update(double dt) = 0;

    void setMasterVolume(float v);
    float masterVolume() const { return master_; }
    /// Scales every source of a group (0..1) on top of its own volume; sources
    /// follow a change within a frame. Both groups start at 1.
    void setGroupVolume(AudioGroup g, float v);
    float groupVolume(AudioGroup g) const { return group_[static_cast<int>(g)]; }
    /// Grows with every group volume change, so a source sees one cheaply.
    unsigned groupVolumeVersion() const { return groupVersion_; }
    /// Paused, every voice holds where it is (music too) and resumes from there.
    void setPaused(bool p) {
        if (p == paused_) return;
        paused_ = p;
        applyPause();
    }
    bool paused() const { return paused_; }

protected:
    virtual void applyMasterVolume() = 0;
    virtual void applyPause() {}
    float master_ = 1;
    bool paused_ = false;
    float group_[2] = {1, 1};
    unsigned groupVersion_ = 0;
};

class SilentAudio : public AudioSystem {
public:
    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId v) override;
    bool isPlaying(VoiceId v) const override;
    void setVolume(VoiceId v, float volume) override;
    void stopAll() override { voices_.clear(); }
    void update(double dt) override;  // paused: voices keep their time left

    struct Voice {
        VoiceId id;
        const AudioClip* clip;
        float volume;
        bool loop;
        double remaining;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    /// Every play() so far, by clip name, for tests.
    const std::vector<std::string>& played() const { return played_; }

protected:
    void applyMasterVolume() override {}

private:
    std::vector<Voice> voices_;
    std::vector<std::string> played_;
    VoiceId next_ = 1;
};

}  // namespace cb

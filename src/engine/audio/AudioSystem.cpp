/*
 * Clamps the listener and group volumes, and simulates voices without a device as a list of
 * countdowns. SilentAudio::play adds an entry, update takes the frame's time off it, and isPlaying
 * holds as long as the entry is in the list.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace cb {

void AudioSystem::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    applyMasterVolume();
}

void AudioSystem::setGroupVolume(AudioGroup g, float v) {
    float& slot = group_[static_cast<int>(g)];
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping: 1.5 on a group at 1 changes nothing, so the version stays and
    // sources do not reapply.
    if (slot == clamped) return;
    slot = clamped;
    ++groupVersion_;
}

VoiceId SilentAudio::play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId id = next_++;
    played_.push_back(clip.name);
    // A clip of unknown length still plays for a frame, as a real one would.
    voices_.push_back({id, &clip, volume, loop, clip.duration > 0 ? clip.duration : 0.001});
    return id;
}

void SilentAudio::stop(VoiceId v) {
    std::erase_if(voices_, [v](const Voice& x) { return x.id == v; });
}

bool SilentAudio::isPlaying(VoiceId v) const {
    return std::any_of(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
}

void SilentAudio::setVolume(VoiceId v, float volume) {
    for (auto& x : voices_)
        if (x.id == v) x.volume = volume;
}

void SilentAudio::update(double dt) {
    if (paused_) return;
    for (auto& x : voices_) x.remaining -= dt;
    // A looped voice counts on below zero and stays until it is stopped.
    std::erase_if(voices_, [](const Voice& x) { return !x.loop && x.remaining <= 0; });
}

}  // namespace cb

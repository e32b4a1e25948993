/*
 * Plays one main voice and a list of overlapping one-shots through the world's AudioSystem,
 * holding them by voice id. Play and PlayOneShot start voices, and stopAll ends them on stop,
 * disable or destroy. Volume, mute and group are plain fields that may be written directly, so
 * AnimationUpdate compares them with the applied copies and has applyVolume send new levels to the
 * voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { stopAll(); }
void AudioSource::OnDestroy() { stopAll(); }

void AudioSource::stopAll() {
    AudioSystem& a = world().audio();
    // Ids are forgotten once stopped, so OnDestroy after OnDisable finds nothing left to stop.
    if (voice_) a.stop(voice_);
    voice_ = 0;
    for (const OneShot& s : oneShots_) a.stop(s.voice);
    oneShots_.clear();
}

float AudioSource::effective(float scale) const {
    // The master volume is left out here because the device multiplies it in. With volume 0.5,
    // scale 0.5 and a group at 0.5, the voice gets 0.125.
    if (mute) return 0.0f;
    World* w = gameObject().world();
    return volume * scale * (w ? w->audio().groupVolume(group) : 1.0f);
}

void AudioSource::Play() {
    AudioSystem& a = world().audio();
    if (voice_) a.stop(voice_);
    voice_ = 0;
    appliedVolume_ = volume;
    appliedMute_ = mute;
    appliedGroup_ = group;
    appliedGroupVersion_ = a.groupVolumeVersion();
    if (clip) voice_ = a.play(*clip, effective(1), loop);
}

void AudioSource::Stop() { stopAll(); }

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!c) return;
    AudioSystem& a = world().audio();
    // Ended voices go first, so many one-shots between two updates do not pile up dead ids.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !a.isPlaying(s.voice); });
    if (const VoiceId v = a.play(*c, effective(volumeScale), false)) oneShots_.push_back({v, volumeScale});
}

void AudioSource::PlayOneShotDetached(const AudioClip* c, float volumeScale) {
    // The id is dropped, so neither stopAll nor applyVolume can reach this voice.
    if (c) world().audio().play(*c, effective(volumeScale), false);
}

bool AudioSource::isPlaying() const {
    World* w = gameObject().world();
    return voice_ && w && w->audio().isPlaying(voice_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    applyVolume();
}

void AudioSource::applyVolume() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    appliedGroup_ = group;
    AudioSystem& a = world().audio();
    appliedGroupVersion_ = a.groupVolumeVersion();
    if (voice_) a.setVolume(voice_, effective(1));
    for (const OneShot& s : oneShots_) a.setVolume(s.voice, effective(s.scale));
}

void AudioSource::AnimationUpdate(float) {
    if (volume != appliedVolume_ || mute != appliedMute_ || group != appliedGroup_ ||
        world().audio().groupVolumeVersion() != appliedGroupVersion_)
        applyVolume();
    if (!oneShots_.empty()) {
        AudioSystem& a = world().audio();
        std::erase_if(oneShots_, [&](const OneShot& s) { return !a.isPlaying(s.voice); });
    }
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("setVolume", &AudioSource::setVolume);
}

}  // namespace cb

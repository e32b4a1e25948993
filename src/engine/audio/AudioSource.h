#pragma once
// A sound emitter: one clip played or looped at a volume; one-shots overlap
// it. Everything it plays is scaled by the listener's master volume.
// One-shots never loop: the loop flag is the main clip's. Disabling the
// component or its object, or destroying it, silences everything it plays
// except detached one-shots.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace cb {

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // plays each time it is enabled
    bool mute = false;
    AudioGroup group = AudioGroup::Effects;  // the music holder marks its own

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Follows changes of `volume` and `mute` made straight to the fields.
    void AnimationUpdate(float dt) override;

    /// (Re)starts `clip` from its beginning.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    /// Plays `c` once on a voice nobody owns: it runs to its end even when
    /// this source, its object or its scene goes, as a button's click must
    /// when the button leaves its scene. Volume and mute apply at the start;
    /// the master volume scales it throughout.
    void PlayOneShotDetached(const AudioClip* c, float volumeScale = 1);
    /// The main clip is playing (one-shots do not count).
    bool isPlaying() const;
    void setVolume(float v);

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float effective(float scale) const;
    void applyVolume();
    void stopAll();
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
    AudioGroup appliedGroup_ = AudioGroup::Effects;
    unsigned appliedGroupVersion_ = 0;
};

}  // namespace cb

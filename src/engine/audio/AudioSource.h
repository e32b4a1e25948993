#pragma once
// A sound emitter: one clip played or looped at a volume; one-shots overlap
// it. Everything it plays is scaled by the listener's master volume.
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace cb {

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    bool isPlaying() const;
    void setVolume(float v);

private:
    VoiceId voice_ = 0;
    std::vector<VoiceId> oneShots_;
};

}  // namespace cb

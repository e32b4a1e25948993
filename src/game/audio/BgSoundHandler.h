#pragma once
// The background music holder: kept across scenes, playing the chosen cake's
// music; the newest holder to wake replaces any earlier one, unless the
// earlier one already plays the music the new one would start: then that
// music plays on, uninterrupted, and the new holder steps aside.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/station/GameComponent.h"

class BgSoundHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<BgSoundHandler>& t);

    std::vector<cb::AudioSource*> BgSounds;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SoundPlay(int SoundNum);

private:
    /// One of this holder's sources plays `clip` now.
    bool playing(const cb::AudioClip* clip) const;
};

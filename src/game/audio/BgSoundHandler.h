#pragma once
// The background music holder: kept across scenes, playing the chosen cake's
// music; the newest holder to wake replaces any earlier one.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/helpers/GameComponent.h"

class BgSoundHandler : public game::GameComponent {
public:
    std::vector<cb::AudioSource*> BgSounds;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SoundPlay(int SoundNum);
};

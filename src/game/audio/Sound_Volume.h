#pragma once
// Lets a sound (usually music) come in two seconds after its scene starts.
#include "game/station/GameComponent.h"

class Sound_Volume : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Sound_Volume>& t);

    /// Silences the source as it wakes, before a single frame of it is heard.
    void Awake() override;
    void Start() override;
    void StateSoundVolume();
};

#pragma once
// Lets a sound (usually music) come in two seconds after its scene starts.
#include "engine/scene/Component.h"

class Sound_Volume : public cb::Component {
public:
    /// Silences the source as it wakes, before a single frame of it is heard.
    void Awake() override;
    void Start() override;
    void StateSoundVolume();
};

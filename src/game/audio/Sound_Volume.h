#pragma once
// Lets a sound (usually music) come in two seconds after its scene starts.
#include "engine/scene/Component.h"

class Sound_Volume : public cb::Component {
public:
    void Start() override;
    void StateSoundVolume();
};

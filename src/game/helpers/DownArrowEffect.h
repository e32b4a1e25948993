#pragma once
#include "game/helpers/LoopingIndicator.h"

/// Bobs 0.2 units down (and to z = -1) in world space and back, 0.5 s each way.
class DownArrowEffect : public LoopingIndicator {
public:
    void Start() override;
};

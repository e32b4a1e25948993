#pragma once
#include "game/helpers/LoopingIndicator.h"

/// Bobs to local y = `y_pos` (and z = -1) and back, linearly, 0.5 s each way.
class DownArrowEffect1 : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<DownArrowEffect1>& t);

    float y_pos = 0;

    void Start() override;
};

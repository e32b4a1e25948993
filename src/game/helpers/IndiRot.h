#pragma once
#include "game/helpers/LoopingIndicator.h"

/// Turns to `zPos` over and over. `Yoyo` true restarts each cycle from the
/// start angle; false keeps turning on from where the cycle ended.
class IndiRot : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<IndiRot>& t);

    float zPos = 0;
    float Timer = 0;
    bool Yoyo = true;

    void Start() override;
};

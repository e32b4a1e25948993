#pragma once
// Grows a panel in each time it is shown and says so when it is fully there
// (the loading screen's ad panel fires the interstitial this way).
#include "engine/event/Event.h"
#include "engine/scene/Component.h"

class PanelPopIn : public cb::Component {
public:
    float Duration = 0.3f;
    float StartScale = 0.0f;
    float EndScale = 1.0f;
    cb::Event OnShown;

    void OnEnable() override;
};

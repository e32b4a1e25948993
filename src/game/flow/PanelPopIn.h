#pragma once
// Grows a panel in each time it is shown and says so when it is fully there
// (the loading screen's ad panel fires the interstitial this way). With
// Breathe above 0 it then swells gently by that fraction and back, without
// end, to draw a child's eye (put buttons on a child: a held button sets its
// own scale).
#include "engine/event/Event.h"
#include "game/station/GameComponent.h"

class PanelPopIn : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<PanelPopIn>& t);

    float Duration = 0.3f;
    float StartScale = 0.0f;
    float EndScale = 1.0f;
    float Breathe = 0.0f;
    cb::Event OnShown;

    void OnEnable() override;
};

#pragma once
// The relay on the loading screen's ad panel: its animation calls LoadAd when
// the panel shows; the interstitial plays, and the loading screen goes on.
#include "game/station/GameComponent.h"

class AnimCom : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<AnimCom>& t);

    void LoadAd();
    void SetActiveFalse();
};

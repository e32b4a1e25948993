#include "game/flow/PanelPopIn.h"

#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void PanelPopIn::OnEnable() {
    Tw().kill(transform());
    transform().setLocalScale(StartScale);
    Tw().scale(transform(), EndScale, Duration).ease(Ease::OutBack).onComplete([this] {
        OnShown.Invoke();
        if (Breathe > 0)
            Tw().scale(transform(), EndScale * (1 + Breathe), 0.7f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    });
}

#include "game/flow/PanelPopIn.h"

#include "game/helpers/GameServices.h"

using namespace cb;
using namespace game;

void PanelPopIn::OnEnable() {
    Tw().kill(transform());
    transform().setLocalScale(StartScale);
    Tw().scale(transform(), EndScale, Duration).ease(Ease::OutBack).onComplete([this] { OnShown.Invoke(); });
}

/*
 * Pops its object from StartScale to EndScale at each activation, then fires OnShown and, if
 * Breathe is positive, swells and shrinks without end.
 */
#include "game/flow/PanelPopIn.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void PanelPopIn::OnEnable() {
    // An endless breathing tween from an earlier showing would otherwise compete with the new pop
    // for the scale.
    Tw().kill(transform());
    transform().setLocalScale(StartScale);
    Tw().scale(transform(), EndScale, Duration).ease(Ease::OutBack).onComplete([this] {
        OnShown.Invoke();
        // With EndScale 1 and Breathe 0.05 the panel swings between 1 and 1.05.
        if (Breathe > 0)
            Tw().scale(transform(), EndScale * (1 + Breathe), 0.7f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    });
}

void PanelPopIn::describe(cb::TypeBuilder<PanelPopIn>& t) {
    t.field("Duration", &PanelPopIn::Duration)
        .field("StartScale", &PanelPopIn::StartScale)
        .field("EndScale", &PanelPopIn::EndScale)
        .field("Breathe", &PanelPopIn::Breathe)
        .field("OnShown", &PanelPopIn::OnShown);
}

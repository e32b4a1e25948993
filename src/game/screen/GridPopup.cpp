/*
 * Replays the grow-in each time its object is enabled.
 */
#include "game/screen/GridPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/TweenManager.h"

void GridPopup::OnEnable() {
    for (cb::GameObject* b : grid_Buttons) {
        if (!b) continue;
        // Zeroed at once, so no button shows at full size during the 0.15 s delay; all are full
        // size after 0.45 s.
        b->transform().setLocalScale(0);
        Tw().scale(b->transform(), Scale_value, kGrow).delay(kDelay);
    }
}

void GridPopup::describe(cb::TypeBuilder<GridPopup>& t) {
    t.field("Scale_value", &GridPopup::Scale_value)
        .field("grid_Buttons", &GridPopup::grid_Buttons);
}

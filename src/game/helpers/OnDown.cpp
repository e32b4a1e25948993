#include "game/helpers/OnDown.h"

#include "engine/scene/Registry.h"
void OnDown::OnPointerDown() {
    held_ = true;
    OnClick.Invoke();
}

void OnDown::OnPointerUp() {
    // A relay added or enabled while the finger was already down saw no press.
    if (!held_) return;
    held_ = false;
    OnUp.Invoke();
}

void OnDown::describe(cb::TypeBuilder<OnDown>& t) {
    t.field("OnClick", &OnDown::OnClick).field("OnUp", &OnDown::OnUp);
}

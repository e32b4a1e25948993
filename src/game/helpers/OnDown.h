#pragma once
// Press relay: a press on the object's collider raises OnClick, its release
// raises OnUp (wherever the finger is by then). Whether a press can happen is
// the collider's business: stations enable it when the touch is due.
#include "engine/event/Event.h"
#include "game/station/GameComponent.h"

class OnDown : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<OnDown>& t);

    cb::Event OnClick;
    cb::Event OnUp;

    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool held_ = false;
};

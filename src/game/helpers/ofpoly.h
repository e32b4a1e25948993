#pragma once
#include "game/station/GameComponent.h"

/// `polo()` switches off the polygon collider of `ob`.
class ofpoly : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<ofpoly>& t);

    cb::GameObject* ob = nullptr;

    void polo();
};

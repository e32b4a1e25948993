#pragma once
#include "game/station/GameComponent.h"

// Scenes carry this; it does nothing, and is kept so those scenes load.
class nextoffinger : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<nextoffinger>& t);

    void hand() {}
};

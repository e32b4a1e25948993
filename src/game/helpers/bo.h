#pragma once
#include "game/station/GameComponent.h"

// Scenes carry this; it does nothing, and is kept so those scenes load.
class bo : public game::GameComponent {};

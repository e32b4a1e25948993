#pragma once
// What game components use to reach the engine's services: the GameComponent
// base and the headers its short ways hand out.
#include <string>

#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "game/station/GameComponent.h"

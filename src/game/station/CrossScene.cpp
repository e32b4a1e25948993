/*
 * Fetches the record from the World's own user data, so callers with the same World share one.
 */
#include "game/station/CrossScene.h"

#include "engine/scene/World.h"

namespace game {

CrossScene& crossScene(cb::World& world) { return world.userData<CrossScene>(); }

}  // namespace game

/*
 * Turns an object about z at a steady rate by setting its angle on each update.
 */
#include "game/helpers/Z.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

void Z::Update() {
    speed -= world().deltaTime() * multiple;
    transform().setEulerAngles({0, 0, speed});
}

void Z::describe(cb::TypeBuilder<Z>& t) {
    t.field("speed", &Z::speed).field("multiple", &Z::multiple);
}

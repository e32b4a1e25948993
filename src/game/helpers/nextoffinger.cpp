/*
 * Registers the do-nothing hand method so it can be found by name.
 */
#include "game/helpers/nextoffinger.h"

#include "engine/scene/Registry.h"

void nextoffinger::describe(cb::TypeBuilder<nextoffinger>& t) {
    t.method("hand", &nextoffinger::hand);
}

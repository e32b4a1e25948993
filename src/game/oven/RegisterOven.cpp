/*
 * Registers the oven component under its text name.
 */
#include "engine/scene/Registry.h"
#include "game/oven/OvenBake.h"

void registerOvenComponents(cb::Registry& reg) {
    reg.add<OvenBake>("OvenBake");
}

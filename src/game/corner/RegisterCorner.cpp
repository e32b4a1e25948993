/*
 * Adds the grown-ups' panel, the sleepy kitchen and the rest screen to the registry by name.
 */
#include "engine/scene/Registry.h"
#include "game/corner/GrownUpsCorner.h"
#include "game/corner/RestScreen.h"
#include "game/corner/SleepyKitchen.h"

void registerCornerComponents(cb::Registry& reg) {
    reg.add<GrownUpsCorner>("GrownUpsCorner");
    reg.add<SleepyKitchen>("SleepyKitchen");
    reg.add<RestScreen>("RestScreen");
}

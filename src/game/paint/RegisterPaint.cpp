/*
 * Registers the painting component under its text name.
 */
#include "engine/scene/Registry.h"
#include "game/paint/DrawHandler.h"

void registerPaintGameComponents(cb::Registry& reg) {
    reg.add<DrawHandler>("DrawHandler");
}

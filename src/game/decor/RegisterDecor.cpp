/*
 * Adds the piping sequence CreamSpread to the registry by name.
 */
#include "engine/scene/Registry.h"
#include "game/decor/CreamSpread.h"

void registerDecorComponents(cb::Registry& reg) {
    reg.add<CreamSpread>("CreamSpread");
}

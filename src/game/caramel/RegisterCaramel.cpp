/*
 * Adds the four caramel-station components to the registry, each under a string name equal to its
 * class name.
 */
#include "engine/scene/Registry.h"
#include "game/caramel/CaramelCone.h"
#include "game/caramel/CaramelDecor.h"
#include "game/caramel/CaramelMaking.h"
#include "game/caramel/CreamOnCake.h"

void registerCaramelComponents(cb::Registry& reg) {
    reg.add<CaramelMaking>("CaramelMaking");
    reg.add<CaramelCone>("CaramelCone");
    reg.add<CreamOnCake>("CreamOnCake");
    reg.add<CaramelDecor>("CaramelDecor");
}

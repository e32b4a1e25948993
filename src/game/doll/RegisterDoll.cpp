/*
 * Adds the doll station components to the registry, each under a string equal to its class name,
 * so that they can be looked up by that name.
 */
#include "engine/scene/Registry.h"
#include "game/doll/DollCakeCut.h"
#include "game/doll/DollCreamOnCake.h"
#include "game/doll/DollDecor.h"
#include "game/doll/DollDressShape.h"
#include "game/doll/PondantCutting.h"
#include "game/doll/PondantMake.h"

void registerDollComponents(cb::Registry& reg) {
    reg.add<PondantMake>("PondantMake");
    reg.add<PondantCutting>("PondantCutting");
    reg.add<DollCreamOnCake>("DollCreamOnCake");
    reg.add<DollCakeCut>("DollCakeCut");
    reg.add<DollDressShape>("DollDressShape");
    reg.add<DollDecor>("DollDecor");
}

/*
 * Makes the batter scene's station components known to the scene registry; the name strings equal
 * the class names, so renaming a class here means checking both.
 */
#include "engine/scene/Registry.h"
#include "game/batter/BatterMakePour.h"
#include "game/batter/EggController.h"
#include "game/batter/MixerWiskController.h"
#include "game/batter/StainerController.h"
#include "game/batter/SugarController.h"

void registerBatterComponents(cb::Registry& reg) {
    reg.add<EggController>("EggController");
    reg.add<SugarController>("SugarController");
    reg.add<StainerController>("StainerController");
    reg.add<MixerWiskController>("MixerWiskController");
    reg.add<BatterMakePour>("BatterMakePour");
}

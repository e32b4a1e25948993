/*
 * Adds the strawberry level's components to the given registry, each under a string equal to its
 * class name, so scene data can name them.
 */
#include "engine/scene/Registry.h"
#include "game/strawberry/BlenderController.h"
#include "game/strawberry/CutController.h"
#include "game/strawberry/EdgeCol.h"
#include "game/strawberry/KnifeHandler.h"
#include "game/strawberry/StrawDecor.h"

void registerStrawberryComponents(cb::Registry& reg) {
    reg.add<CutController>("CutController");
    reg.add<KnifeHandler>("KnifeHandler");
    reg.add<BlenderController>("BlenderController");
    reg.add<EdgeCol>("EdgeCol");
    reg.add<StrawDecor>("StrawDecor");
}

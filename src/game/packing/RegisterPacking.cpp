/*
 * Registers the packing panel's components, each under a text name equal to its class name.
 */
#include "engine/scene/Registry.h"
#include "game/packing/Do_Move_Helper.h"
#include "game/packing/Packing_Controller.h"
#include "game/packing/Packing_SizeController.h"

// The string is the registered name, so renaming a class does not change it by itself.
void registerPackingComponents(cb::Registry& reg) {
    reg.add<Packing_Controller>("Packing_Controller");
    reg.add<Packing_SizeController>("Packing_SizeController");
    reg.add<Do_Move_Helper>("Do_Move_Helper");
}

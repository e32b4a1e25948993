/*
 * Enters the four screen components in the registry, each under a string equal to its class name.
 */
#include "engine/scene/Registry.h"
#include "game/screen/CameraToCanvas.h"
#include "game/screen/GridPopup.h"
#include "game/screen/MultiRez.h"
#include "game/screen/MultiRezMiniGame.h"

void registerScreenComponents(cb::Registry& reg) {
    reg.add<MultiRez>("MultiRez");
    reg.add<MultiRezMiniGame>("MultiRezMiniGame");
    reg.add<CameraToCanvas>("CameraToCanvas");
    reg.add<GridPopup>("GridPopup");
}

#include "engine/scene/Registry.h"
#include "game/screen/CameraToCanvas.h"
#include "game/screen/GridPopup.h"
#include "game/screen/MultiRez.h"

void registerScreenComponents(cb::Registry& reg) {
    reg.add<MultiRez>("MultiRez");
    reg.add<CameraToCanvas>("CameraToCanvas");
    reg.add<GridPopup>("GridPopup");
}

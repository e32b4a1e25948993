#include "engine/scene/Registry.h"
#include "game/screen/ScreenAdapt.h"

void registerScreenComponents(cb::Registry& reg) {
    reg.add<MultiRez>("MultiRez");
    reg.add<MultiRezMiniGame>("MultiRezMiniGame");
    reg.add<CameraToCanvas>("CameraToCanvas");
    reg.add<GridPopup>("GridPopup");
}

#include "engine/scene/Registry.h"
#include "game/screen/ScreenAdapt.h"

void registerScreenComponents(cb::Registry& reg) {
    reg.add<MultiRez>("MultiRez")
        .field("canvasObjScale", &MultiRez::canvasObjScale)
        .field("Video_Popup", &MultiRez::Video_Popup)
        .field("canvasObj1", &MultiRez::canvasObj1)
        .field("notstreach", &MultiRez::notstreach)
        .field("Loading_Gameobject", &MultiRez::Loading_Gameobject)
        .field("aspect", &MultiRez::aspect)
        .field("_cam", &MultiRez::_cam)
        .field("sharescreen", &MultiRez::sharescreen);
    reg.add<MultiRezMiniGame>("MultiRezMiniGame")
        .field("canvasObjScale", &MultiRezMiniGame::canvasObjScale)
        .field("BgParent", &MultiRezMiniGame::BgParent)
        .field("charcter", &MultiRezMiniGame::charcter)
        .field("giftpack", &MultiRezMiniGame::giftpack)
        .field("cakepack", &MultiRezMiniGame::cakepack)
        .field("_cam", &MultiRezMiniGame::_cam);
    reg.add<CameraToCanvas>("CameraToCanvas")
        .field("canvas", &CameraToCanvas::canvas)
        .method("AssignCameraToCanvas", &CameraToCanvas::AssignCameraToCanvas);
    reg.add<GridPopup>("GridPopup")
        .field("Scale_value", &GridPopup::Scale_value)
        .field("grid_Buttons", &GridPopup::grid_Buttons);
}

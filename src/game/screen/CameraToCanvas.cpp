#include "game/screen/CameraToCanvas.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

void CameraToCanvas::Awake() {
    // A scene that opens again would keep one more copy of the same canvas
    // each time; the one kept first stays and later copies go.
    for (auto& kept : world().persistentRoot().children()) {
        if (kept.get() == &gameObject() || kept->name() != gameObject().name() || kept->destroyPending()) continue;
        if (kept->GetComponent<CameraToCanvas>()) {
            Destroy(&gameObject());
            return;
        }
    }
    listener_ = world().onSceneLoaded([this](const std::string&) { AssignCameraToCanvas(); });
    AssignCameraToCanvas();
}

// Moved out of the scene at Start rather than in Awake: Awake runs while the
// scene's objects are being woken in order, and taking one out of that list
// then would make the wake-up pass over its next sibling.
void CameraToCanvas::Start() {
    if (!gameObject().destroyPending()) world().DontDestroyOnLoad(gameObject());
}

void CameraToCanvas::OnDestroy() {
    if (listener_) world().removeSceneLoaded(listener_);
    listener_ = 0;
}

void CameraToCanvas::AssignCameraToCanvas() {
    cb::Camera* cam = world().mainCamera();
    if (!cam || !canvas || !canvas->alive()) {
        cb::log::error("No main camera or canvas found in the scene.");
        return;
    }
    if (canvas->renderMode != cb::RenderMode::WorldSpace) canvas->renderMode = cb::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
}

void CameraToCanvas::describe(cb::TypeBuilder<CameraToCanvas>& t) {
    t.field("canvas", &CameraToCanvas::canvas)
        .method("AssignCameraToCanvas", &CameraToCanvas::AssignCameraToCanvas);
}

/*
 * Works out a canvas's scale, size, camera and rank, and starts the layout of root canvases.
 * size() divides the screen by scaleFactor(), so the two agree within a frame. Nested canvases
 * skip AnimationUpdate's layout, as their root covers them.
 */
#include "engine/render/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    // A disabled scaler counts as none, leaving one canvas unit per pixel.
    if (auto* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled()) {
        const World& w = world();
        return s->computeScale(w.screenWidth, w.screenHeight);
    }
    return 1;
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) return rt->sizeDelta;
        return {100, 100};
    }
    const World& w = world();
    const float sf = scaleFactor();
    return {w.screenWidth / sf, w.screenHeight / sf};
}

bool Canvas::isRoot() const { return UILayout::rootCanvasOf(gameObject()) == this; }

Camera* Canvas::camera() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
        // The field is a plain pointer: follow it only while that camera lives
        // (a kept canvas outlives the scene whose camera it was given).
        if (worldCamera != seenCamera_) {
            // The Ref is made once per assigned pointer, while that camera should still be alive.
            // Remaking it on each call would follow a pointer that may since have died.
            seenCamera_ = worldCamera;
            cameraRef_ = Ref<Camera>(worldCamera);
        }
        if (Camera* c = cameraRef_.get()) return c;
    }
    return world().mainCamera();
}

void Canvas::AnimationUpdate(float) {
    if (isRoot()) UILayout::ensure(*this);
}

int Canvas::drawRank() const {
    // Overlay canvases stay on top while sorting orders differ by less than 1048576: an overlay at
    // -5 ranks 1048571, above a camera canvas at 1000.
    constexpr int kOverlayRank = 1 << 20;
    return (renderMode == RenderMode::ScreenSpaceOverlay ? kOverlayRank : 0) + order;
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.addEnum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    t.enumField("renderMode", &Canvas::renderMode, "RenderMode")
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::order);
}

}  // namespace cb

/*
 * Maps between screen pixels and world units for an orthographic view, and tells the World when
 * the camera comes and goes. Both conversions share pixelsPerUnit() and viewCentre(), so they undo
 * each other in x and y. Nothing is cached: a resize or a moved camera shows in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

void Camera::OnEnable() { world().cameraEnabled(*this); }
void Camera::OnDisable() { world().cameraDisabled(*this); }

float Camera::aspect() const {
    const World& w = world();
    const float h = w.viewHeight();
    return h > 0 ? static_cast<float>(w.screenWidth) / h : 1.0f;
}

float Camera::pixelsPerUnit() const { return world().viewHeight() / (orthographicSize * 2); }

Vec2 Camera::viewCentre() const {
    const World& w = world();
    // The clear strip lies at the bottom, so the centre is measured down from the top: a 1000 x
    // 800 screen with a view height of 700 gives (500, 450).
    return {w.screenWidth * 0.5f, static_cast<float>(w.screenHeight) - w.viewHeight() * 0.5f};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    const Vec2 m = viewCentre();
    return {c.x + (screen.x - m.x) / ppu, c.y + (screen.y - m.y) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 p) const {
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    const Vec2 m = viewCentre();
    return {(p.x - c.x) * ppu + m.x, (p.y - c.y) * ppu + m.y};
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("isMain", &Camera::isMain)
        .field("depth", &Camera::depth);
}

}  // namespace cb

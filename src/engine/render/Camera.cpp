/*
 * Registers cameras with their World while enabled and converts between screen pixels and world
 * units, with pixelsPerUnit and the camera's position shared by both directions.
 */
#include "engine/render/Camera.h"

#include "engine/scene/World.h"

namespace cb {

void Camera::OnEnable() { world().cameraEnabled(*this); }
void Camera::OnDisable() { world().cameraDisabled(*this); }

float Camera::aspect() const {
    const World& w = world();
    // A screen with no height gives 1, which avoids dividing by zero.
    return w.screenHeight > 0 ? static_cast<float>(w.screenWidth) / static_cast<float>(w.screenHeight) : 1.0f;
}

// A 1000-pixel-high screen with orthographicSize 5 shows 10 units, so 100 pixels per unit.
float Camera::pixelsPerUnit() const {
    return static_cast<float>(world().screenHeight) / (orthographicSize * 2);
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    const World& w = world();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {c.x + (screen.x - w.screenWidth * 0.5f) / ppu, c.y + (screen.y - w.screenHeight * 0.5f) / ppu, 0};
}

Vec2 Camera::worldToScreen(Vec3 p) const {
    const World& w = world();
    const float ppu = pixelsPerUnit();
    const Vec3 c = transform().position();
    return {(p.x - c.x) * ppu + w.screenWidth * 0.5f, (p.y - c.y) * ppu + w.screenHeight * 0.5f};
}

}  // namespace cb

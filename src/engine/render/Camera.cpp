#include "engine/render/Camera.h"

#include "engine/scene/World.h"

namespace cb {

namespace {
Camera* findMain(GameObject& obj) {
    if (!obj.activeSelf()) return nullptr;
    for (auto& c : obj.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && cam->isMain) return cam;
    for (auto& ch : obj.children())
        if (Camera* cam = findMain(*ch)) return cam;
    return nullptr;
}
}  // namespace

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    if (Scene* s = w->activeScene())
        if (Camera* c = findMain(s->root())) return c;
    return findMain(w->persistentRoot());
}

float Camera::aspect() const {
    const World& w = world();
    return w.screenHeight > 0 ? static_cast<float>(w.screenWidth) / static_cast<float>(w.screenHeight) : 1.0f;
}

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

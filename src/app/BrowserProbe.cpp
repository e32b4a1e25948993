// In the browser: where an object is on the page, so the browser tests can
// aim real touches at it (Module._cb_where from the page's console).
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>

#include "app/AutoPlayer.h"
#include "app/BrowserProbe.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {
cb::World* gProbed = nullptr;
}  // namespace

void probeWorld(cb::World& world) { gProbed = &world; }

/// "x y" of the object's pressable centre (its origin when nothing on it
/// takes presses) as fractions of the canvas from its top left, or "" when
/// the object is not showing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cb_where(const char* path) {
    static char out[64];
    out[0] = '\0';
    if (!gProbed) return out;
    cb::World& w = *gProbed;
    cb::GameObject* g = w.find(path);
    if (!g || !g->activeInHierarchy() || w.screenWidth <= 0 || w.screenHeight <= 0) return out;
    cb::Vec2 p;
    if (!AutoPlayer::centreOf(w, *g, p)) {
        const cb::Camera* cam = w.mainCamera();
        if (!cam) return out;
        p = cam->worldToScreen(g->transform().transformPoint(cb::Vec3(0, 0, 0)));
    }
    std::snprintf(out, sizeof out, "%.5f %.5f", p.x / static_cast<float>(w.screenWidth),
                  1.0f - p.y / static_cast<float>(w.screenHeight));
    return out;
}
#endif

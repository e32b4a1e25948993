/*
 * Lets a single press stand for a hold or a drag while assist mode is on. applyAssistMode installs
 * a handler and a reach on the world's pointer router; at each call the handler finds the hint
 * shown for the pressed object and turns it into a gesture.
 */
#include "game/assist/AssistMode.h"

#include "engine/core/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/ProgressKeys.h"
#include "game/helpers/GestureHint.h"

namespace game {

namespace {
// A hold plays a little past the hint's time, as a child's finger would stay.
constexpr float kHoldMargin = 0.3f;
constexpr float kFallbackDpi = 160;

cb::AssistGesture gestureFor(cb::World& w, cb::GameObject& pressed, cb::Vec2 at) {
    cb::AssistGesture g;
    const GestureHint* hint = GestureHint::shownFor(w, pressed);
    if (!hint) {
        cb::log::debug("easy taps: no hint shows what \"" + pressed.path() + "\" takes; a plain tap");
        return g;
    }
    cb::log::debug("easy taps: \"" + pressed.path() + "\" takes a " + hint->Gesture);
    switch (hint->kind()) {
        case GestureHint::Kind::Tap: break;
        case GestureHint::Kind::Hold:
            g.kind = cb::AssistGesture::Kind::Hold;
            // A hint of 1 second gives a hold of 1.3 seconds.
            g.seconds = hint->HoldSeconds + kHoldMargin;
            break;
        case GestureHint::Kind::Drag: {
            g.kind = cb::AssistGesture::Kind::Drag;
            g.seconds = hint->TravelSeconds;
            // From where the finger went down, then the hint's way.
            const std::vector<cb::Vec2> path = hint->screenPath(w);
            g.path.push_back(at);
            // The press point replaces the hint's first point: a path A, B, C pressed at P becomes
            // P, B, C. An empty path must not be advanced past its end, and leaves P alone.
            g.path.insert(g.path.end(), path.begin() + (path.empty() ? 0 : 1), path.end());
            break;
        }
    }
    return g;
}
}  // namespace

// Without a store, assist mode counts as off.
bool assistModeOn(cb::World& w) {
    const cb::PrefsStore* store = w.services().store;
    return store && store->GetInt(keys::kAssistMode) != 0;
}

float assistReachPixels(cb::World& w) {
    const cb::DeviceInfo* device = w.services().device;
    const float dpi = device && device->dpi() > 0 ? device->dpi() : kFallbackDpi;
    // Millimetres to inches to pixels: at 160 dpi, 1 mm is about 6.3 pixels.
    return kAssistReachMm / 25.4f * dpi;
}

// Call again when the setting changes: the router keeps what was set here, and the reach is
// computed only now.
void applyAssistMode(cb::World& w) {
    cb::PointerRouter& router = w.pointer();
    if (!assistModeOn(w)) {
        router.assist = nullptr;
        router.assistReach = 0;
        return;
    }
    // Captures the world by reference, so the handler must not outlive it.
    router.assist = [&w](cb::GameObject& pressed, cb::Vec2 at) { return gestureFor(w, pressed, at); };
    router.assistReach = assistReachPixels(w);
}

}  // namespace game

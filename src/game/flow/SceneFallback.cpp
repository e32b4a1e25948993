/*
 * Sets the world's handler for a scene that fails to load: it logs the failure and asks for the
 * fallback scene instead.
 */
#include "game/flow/SceneFallback.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

void installSceneFallback(cb::World& world) {
    world.onSceneLoadFailed = [&world](const std::string& failed) {
        // Without this test a broken main menu would ask for itself again from its own failure
        // handler.
        if (failed == kFallbackScene) {
            // Nowhere safer to go; the current scene stays.
            cb::log::error("scene \"Mainmenu\" could not be opened; staying in \"" + world.activeSceneName() + "\"");
            return;
        }
        cb::log::error("scene \"" + failed + "\" could not be opened; back to \"Mainmenu\"");
        world.LoadScene(kFallbackScene);
    };
}

// libFuzzer target for the scene loader: any bytes handed to it as a scene
// file must give a scene or a list of errors that says what is wrong, never a
// crash, a hang, a leak or a sanitizer report. The autoplay table is read with
// the scene; a scene that loads is opened in a live world and played for a
// few frames, so every component's Awake, Start and first Updates run on what
// the loader let through. scripts/fuzz-scenes builds and runs it, starting
// from the game's own scene and prefab files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/internal/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingServices.h"
#include "game/GameComponents.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"

namespace {
cb::TestServices* services = nullptr;
cb::World* world = nullptr;
cb::Registry* types = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    types = new cb::Registry(makeComponentRegistry());
    cb::log::setLevel(cb::LogLevel::Off);
    services = new cb::TestServices();
    services->services.vibrationOffKey = game::keys::kVibrationPref;
    cb::World::Options o;
    o.registry = types;
    o.services = &services->services;
    world = new cb::World(o);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::Assets& assets = world->assets();  // sprite sizes stay cached between inputs, as in the game
    cb::Scene built("Fuzz");
    std::vector<cb::LoadError> errors;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool ok = assets.buildSceneFromText("fuzz.json", text, built, errors);
    // A refused file must say why; the texts are what a scene author reads.
    if (!ok && errors.empty()) __builtin_trap();
    for (const cb::LoadError& e : errors)
        if (e.text().empty()) __builtin_trap();
    if (!ok) return 0;
    // Opened the way a scene load opens it: moved in whole, then woken.
    cb::Scene& live = world->newEmptyScene("Fuzz");
    cb::moveSceneContents(built, live);
    world->activate(live.root());
    for (int i = 0; i < 3; ++i) world->frame(0.02);
    return 0;
}

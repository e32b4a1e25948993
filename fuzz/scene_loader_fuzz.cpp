// libFuzzer target for the scene loader: any bytes handed to it as a scene
// file must give a scene or a list of errors that says what is wrong, never a
// crash, a hang, a leak or a sanitizer report. scripts/fuzz-scenes builds and
// runs it, starting from the game's own scene and prefab files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAllComponents();
    cb::log::setLevel(cb::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cb::Assets assets;  // sprite sizes stay cached between inputs, as in the game
    cb::Scene scene("Fuzz");
    std::vector<cb::LoadError> errors;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool ok = assets.buildSceneFromText("fuzz.json", text, scene, errors);
    // A refused file must say why; the texts are what a scene author reads.
    if (!ok && errors.empty()) __builtin_trap();
    for (const cb::LoadError& e : errors)
        if (e.text().empty()) __builtin_trap();
    return 0;
}

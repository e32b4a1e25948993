#include "engine/platform/BrowserAssets.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace cb {

bool browserSceneReady(const std::string& scene) {
    // A page without the pack loader (all assets in place) has every scene ready.
    return EM_ASM_INT({ return !Module.cakeBake || Module.cakeBake.sceneReady(UTF8ToString($0)) ? 1 : 0; },
                      scene.c_str()) != 0;
}

}  // namespace cb
#endif

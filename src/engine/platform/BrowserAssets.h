#pragma once
// In the browser the assets arrive in packs while the game runs (the page
// fetches them in the background): a scene loads once its packs are in.
#include <string>

namespace cb {

#if defined(__EMSCRIPTEN__)
/// True once every pack the scene needs is unpacked; otherwise asks the page
/// to fetch those first. For World::sceneReady.
bool browserSceneReady(const std::string& scene);
#endif

}  // namespace cb

#pragma once
// A panel that shows over whatever scene is open (the grown-ups' gate, the
// grown-ups' corner): the scene's own when it has one, else its prefab placed
// in the scene. Null, with a logged warning naming `what` (and `then`, what
// follows from it), when there is no scene or the prefab does not load.
//
//   auto* gate = game::scenePanel<GrownUpsGate>(w, "GrownUpsGate", "grown-ups' gate");
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace game {

template <class T>
T* scenePanel(cb::World& w, const char* prefab, const std::string& what, const std::string& then = {}) {
    cb::Scene* scene = w.activeScene();
    if (!scene) {
        cb::log::warning(what + ": no scene to show it in" + then);
        return nullptr;
    }
    if (T* found = scene->root().GetComponentInChildren<T>(true)) return found;
    std::vector<cb::LoadError> errors;
    cb::GameObject* made = w.assets().instantiatePrefab(prefab, scene->root(), errors);
    T* placed = made ? made->GetComponent<T>() : nullptr;
    if (!placed) cb::log::warning(what + ": the prefab \"" + prefab + "\" does not load" + then);
    return placed;
}

}  // namespace game

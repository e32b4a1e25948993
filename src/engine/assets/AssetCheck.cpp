/*
 * Builds each scene and then each prefab of an asset folder into a scene object that dies at the
 * end of its loop turn, and writes the load errors to a stream. One set of message texts spans
 * both loops, so the count is of distinct texts.
 */
#include "engine/assets/AssetCheck.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"

namespace cb {

int checkAssets(Assets& assets, std::ostream& out) {
    std::set<std::string> printed;
    int problems = 0;
    auto report = [&](const std::vector<LoadError>& errors) {
        for (auto& e : errors)
            if (printed.insert(e.text()).second) {
                out << e.text() << '\n';
                ++problems;
            }
    };

    const auto scenes = assets.sceneNames();
    if (scenes.empty()) report({LoadError{assets.dir() + "/scenes", {}, {}, "no scene files"}});
    for (const auto& name : scenes) {
        Scene scene(name);
        std::vector<LoadError> errors;
        assets.buildScene(name, scene, errors);
        report(errors);
    }
    // Prefabs on their own as well: one that no scene places yet is checked too.
    for (const auto& name : assets.prefabNames()) {
        Scene scratch("prefab check");
        std::vector<LoadError> errors;
        // The returned pointer is not needed: a placement that fails has already put its reason in
        // errors.
        assets.instantiatePrefab(name, scratch.root(), errors);
        report(errors);
    }
    return problems;
}

}  // namespace cb

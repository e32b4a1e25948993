/*
 * Loads what the asset folder holds and collects whatever fails as LoadError records.
 * assetProblems() builds each scene and each prefab into a scratch scene, then adds the result of
 * checkAssetFiles(), which decodes sounds and pictures and throws the decoded data away.
 * Everything passes through one text filter, and checkAssets() prints what is left.
 */
#include "engine/world/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/assets/Assets.h"
#include "engine/audio/internal/SoundDecode.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace cb {

namespace {
// Sorts a decoder's message by its wording, so rewording a decoder message can change the code.
// The spaces around the phrases count: "is larger than 10 MB" gives TooLarge, while a message
// starting with "larger than" falls through to BrokenAsset.
LoadCode codeFor(const std::string& why) {
    if (why == "missing") return LoadCode::MissingAsset;
    const bool over = why.find(" more than ") != std::string::npos || why.find(" larger than ") != std::string::npos;
    return over ? LoadCode::TooLarge : LoadCode::BrokenAsset;
}
}  // namespace

std::vector<LoadError> checkAssetFiles(Assets& assets) {
    std::vector<LoadError> out = assets.clipManifestProblems();
    SoundDecodeCheck sound;
    for (const AudioClip* c : assets.clips()) {
        std::string why;
        if (!sound.decodes(c->file, c->kind, why))
            out.push_back({assets.clipManifestPath(), c->name, "file",
                           "sound file " + fs::path(c->file).filename().string() + " " + why, codeFor(why)});
    }
    // Every picture the game could draw, not only those the scenes name now.
    const fs::path sprites = fs::path(assets.dir()) / "sprites";
    // With an error code the walk ends on a folder it can't read instead of throwing. The
    // extension test is case-sensitive.
    std::error_code ec;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(sprites, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        // Whatever else sits under a picture's name (a FIFO, say) is reported too, not skipped.
        if (!it->is_directory(ec) && it->path().extension() == ".png") files.push_back(it->path().string());
    // Directory order is unspecified; sorting gives the same report on each machine.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        std::string why;
        // The surface belongs to this code, so it is freed as soon as it proves the file decodes.
        if (SDL_Surface* s = decodePicture(f, why)) SDL_FreeSurface(s);
        else out.push_back({f, {}, {}, "picture " + why, codeFor(why)});
    }
    return out;
}

std::vector<LoadError> assetProblems(Assets& assets) {
    std::vector<LoadError> problems;
    std::set<std::string> seen;
    auto report = [&](const std::vector<LoadError>& errors) {
        // insert() reports true only for a text not seen before, so the first finding keeps its
        // place in the order.
        for (auto& e : errors)
            if (seen.insert(e.text()).second) problems.push_back(e);
    };

    const auto scenes = assets.sceneNames();
    if (scenes.empty()) report({LoadError{assets.dir() + "/scenes", {}, {}, "no scene files", LoadCode::NoFile}});
    for (const auto& name : scenes) {
        // Each scene gets its own scratch Scene, freed at the end of the pass; the errors are
        // copied out before that.
        Scene scene(name);
        std::vector<LoadError> errors;
        assets.buildScene(name, scene, errors);
        report(errors);
    }
    // Prefabs on their own as well: one that no scene places yet is checked too.
    for (const auto& name : assets.prefabNames()) {
        Scene scratch("prefab check");
        std::vector<LoadError> errors;
        assets.instantiatePrefab(name, scratch.root(), errors);
        report(errors);
    }
    report(checkAssetFiles(assets));
    return problems;
}

int checkAssets(Assets& assets, std::ostream& out) {
    const std::vector<LoadError> problems = assetProblems(assets);
    for (const LoadError& e : problems) out << e.text() << '\n';
    return static_cast<int>(problems.size());
}

}  // namespace cb

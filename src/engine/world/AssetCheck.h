#pragma once
// `--check-assets`: every scene and prefab file loaded and validated the way
// the game would load it, into throw-away scenes.
#include <iosfwd>
#include <vector>

#include "engine/core/LoadError.h"

namespace cb {

class Assets;

/// The files behind the scenes: the sound list reads, every clip's file
/// decodes as sound and every picture's body decodes.
std::vector<LoadError> checkAssetFiles(Assets& assets);

/// Every problem of the folder, each once: scenes, prefabs, then asset files.
std::vector<LoadError> assetProblems(Assets& assets);

/// Prints each problem on its own line (LoadError::text()) and returns how
/// many there are; 0 means every file loads and every asset file decodes. A problem found through several
/// files (a broken prefab placed in many scenes) is printed and counted once.
/// An asset folder without scenes is a problem too.
int checkAssets(Assets& assets, std::ostream& out);

}  // namespace cb

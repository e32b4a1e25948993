#pragma once
// `--check-assets`: every scene and prefab file loaded and validated the way
// the game would load it, into throw-away scenes.
#include <iosfwd>

namespace cb {

class Assets;

/// Prints each problem on its own line (LoadError::text()) and returns how
/// many there are; 0 means every file loads. A problem found through several
/// files (a broken prefab placed in many scenes) is printed and counted once.
/// An asset folder without scenes is a problem too.
int checkAssets(Assets& assets, std::ostream& out);

}  // namespace cb

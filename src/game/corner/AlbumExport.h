#pragma once
// The album's pictures handed to the grown-up: in the browser each one is
// downloaded as a PNG; on the desktop they are copied into the user's
// Pictures folder. The pictures stay in the album either way.
#include <string>

namespace cb { class World; }

namespace game {

/// Where the desktop puts them: "Cake Bake" in the user's Pictures folder
/// (XDG_PICTURES_DIR, then ~/.config/user-dirs.dirs, then ~/Pictures).
/// Empty when there is no home folder to find it from.
std::string picturesFolder();

/// Saves every kept picture and says what it did in a short sentence for
/// the grown-up ("3 pictures saved in /home/ana/Pictures/Cake Bake").
std::string exportAlbumPictures(cb::World& world);

}  // namespace game

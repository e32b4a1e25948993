#pragma once
// The one way the game leaves itself for an outside page (the store page, and
// any later link), so whatever must stand in front of a link out (a grown-ups'
// check) stands in one place.
#include <string>

namespace cb {
class World;
}

namespace game {

/// Opens `url` through the world's URL service; a failure is logged, never shown to the child.
void OpenLink(cb::World& world, const std::string& url);

}  // namespace game

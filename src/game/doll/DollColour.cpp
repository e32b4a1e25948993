/*
 * Reads the doll colour index from the cross-scene state and checks its range: 2 comes back as it
 * is, while 4 or -1 is logged and becomes pink.
 */
#include "game/doll/DollColour.h"

#include <string>

#include "engine/core/Log.h"
#include "game/station/CrossScene.h"

namespace doll {

int colourFor(cb::World& world, std::string_view station) {
    const int n = game::crossScene(world).DollCake_Num;
    // Relies on kPink being the lowest index and kYellow2 the highest.
    if (n >= kPink && n <= kYellow2) return n;
    cb::log::warning(std::string(station) + ": doll colour " + std::to_string(n) +
                     " is not 0 to 3; making the pink doll");
    return kPink;
}

}  // namespace doll

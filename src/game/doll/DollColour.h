#pragma once
// The doll colour of the cake being made, as the doll stations read it from
// the cross-scene DollCake_Num: 0 pink, 1 yellow, 2 blue, 3 the second yellow.
#include <string_view>

namespace cb {
class World;
}

namespace doll {

inline constexpr int kPink = 0, kYellow = 1, kBlue = 2, kYellow2 = 3;

/// The colour index, 0 to 3. A value outside that range (a damaged
/// cross-scene state) reads as pink, with a warning naming `station`, so the
/// child still gets a whole doll cake instead of a scene with nothing in it.
int colourFor(cb::World& world, std::string_view station);

}  // namespace doll

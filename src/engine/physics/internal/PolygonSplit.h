#pragma once
// Splitting a collider outline into the small convex pieces a Box2D polygon
// can hold (at most 8 vertices, counter-clockwise, no slivers).
//
//   std::vector<std::vector<Vec2>> pieces;
//   SplitResult r = splitConvex(points, pieces);   // r.ok false: nothing usable
#include <vector>

#include "engine/core/Math.h"

namespace cb {

struct SplitResult {
    bool ok = false;           ///< at least one piece
    bool usedHull = false;     ///< the outline crossed itself; its convex hull stands in
};

/// Welds points closer than `weld` and drops collinear ones, then emits the
/// outline as one piece when it is convex with <= 8 corners, otherwise as
/// ear-clipped triangles. Pieces thinner than Box2D accepts are left out; an
/// outline with no area yields nothing (ok false), never a crash.
SplitResult splitConvex(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces,
                        float weld = 0.004f);

/// Convex hull, counter-clockwise, collinear points dropped.
std::vector<Vec2> convexHull(std::vector<Vec2> pts);

/// Signed area (positive for counter-clockwise).
float signedArea(const std::vector<Vec2>& poly);

}  // namespace cb

#pragma once
// A held finger spreading cream the way a child does: rows across a picture,
// left to right then back, from the top down.
#include <functional>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"

namespace cb::test {

/// Rows `rowStep` apart, the first `topInset` below the picture's top, each
/// row `stepsPerRow` finger moves; stops early once `done` says so.
inline void sweepRows(Harness& h, const std::string& picture, float topInset, float rowStep, int stepsPerRow,
                      const std::function<bool()>& done) {
    cb::Vec2 lo, hi;
    h.get<cb::SpriteRenderer>(picture)->worldBounds(lo, hi);
    bool right = true;
    for (float y = hi.y - topInset; y > lo.y + 0.2f && !done(); y -= rowStep, right = !right) {
        h.dragTo({right ? lo.x + 0.3f : hi.x - 0.3f, y}, 0, 2);
        h.dragTo({right ? hi.x - 0.3f : lo.x + 0.3f, y}, 0, stepsPerRow);
    }
}

}  // namespace cb::test

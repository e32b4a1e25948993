#pragma once
// Small helpers for the doll line's scene tests.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/render/SkinnedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"
#include "support/SceneQueries.h"
#include "support/game/CrossSceneSetup.h"

namespace doll {

using cb::test::plays;
using cb::test::showing;
using cb::test::waitFor;
using cb::test::waitForLoading;

inline cb::Vec3 localPos(Harness& h, const std::string& path) { return h.find(path)->transform().localPosition(); }
inline cb::Vec3 localScale(Harness& h, const std::string& path) { return h.find(path)->transform().localScale(); }

/// A harness whose World starts with doll colour `n` handed over.
inline cb::test::HarnessOptions dollColour(int n) {
    return handedOver([n](game::CrossScene& s) { s.DollCake_Num = n; });
}

/// Whether `station` warned that the doll colour was out of range.
inline bool warned(Harness& h, const std::string& station) {
    for (const std::string& t : h.log().texts(cb::LogLevel::Warning))
        if (t.rfind(station + ": doll colour", 0) == 0) return true;
    return false;
}

/// The skinned picture's mesh as it is drawn now, in world units.
inline std::vector<cb::Vec2> mesh(const cb::SkinnedSprite& s) {
    std::vector<cb::Vec2> v, uv;
    s.deformedVertices(v, uv);
    return v;
}

/// How far the vertex that moved most between two meshes of one picture moved.
inline float largestShift(const std::vector<cb::Vec2>& a, const std::vector<cb::Vec2>& b) {
    float most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, cb::distance(a[i], b[i]));
    return most;
}

}  // namespace doll

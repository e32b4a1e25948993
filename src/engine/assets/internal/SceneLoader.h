#pragma once
// Building scenes and prefabs from their files (format: docs/scene-format.md).
// The entry points are Assets::buildScene, buildSceneFromText and
// instantiatePrefab; this header holds what else code around the loader needs.
//
// A build runs in two passes over a scene that is not live, so no life-cycle
// hook runs while it is half made: the first creates every object and
// component, the second sets fields, so a reference may point at an object
// defined further down the file. Every problem becomes a LoadError; a file
// with any problem yields nothing.
#include <cstddef>

namespace cb {

class Scene;

/// Objects nested deeper than this in one file are refused (garbage input
/// must not exhaust the stack).
constexpr int kMaxObjectDepth = 64;
/// Prefabs placed inside prefabs, at most this deep.
constexpr int kMaxPrefabDepth = 16;
/// Objects and components one load may make, prefabs' copies included (the
/// largest scene makes a few thousand).
constexpr long long kMaxLoadObjects = 50000;
/// Pixels (at their files' sizes) of the pictures one load names, each
/// counted once: twice what the largest scene needs.
constexpr long long kMaxScenePixels = 32LL << 20;
/// Scene and prefab files larger than this are refused unread.
constexpr size_t kMaxSceneFileBytes = 8u << 20;
/// A file stops being read after this many problems.
constexpr int kMaxLoadErrors = 100;

/// Moves the top-level objects and the autoplay table of a built scene that is
/// not live into `to` (the harness uses it to open fixture scenes). Nothing is
/// woken here: the caller activates `to` if it is live.
void moveSceneContents(Scene& from, Scene& to);

}  // namespace cb

#pragma once
// Small helpers for the caramel line's scene tests.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/Harness.h"

namespace caramel {

inline bool showing(Harness& h, const std::string& path) { return h.find(path)->activeInHierarchy(); }

/// Requests of `ms` milliseconds among the vibrations asked for so far.
inline int vibrations(Harness& h, int ms) {
    const auto& v = h.services().vibration.requests;
    return static_cast<int>(std::count(v.begin(), v.end(), ms));
}

/// How often a clip has been started so far.
inline int plays(Harness& h, const std::string& clip) {
    const auto& p = dynamic_cast<cb::SilentAudio&>(h.world().audio()).played();
    return static_cast<int>(std::count(p.begin(), p.end(), clip));
}

/// Runs until `path` shows; false after `seconds`.
inline bool waitFor(Harness& h, const std::string& path, double seconds) {
    return h.runUntil([&] { return showing(h, path); }, seconds);
}

}  // namespace caramel

#pragma once
// Small helpers for the strawberry line's scene tests.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/Harness.h"

namespace straw {

inline bool showing(Harness& h, const std::string& path) { return h.find(path)->activeInHierarchy(); }

/// How often a clip has been started so far.
inline int plays(Harness& h, const std::string& clip) {
    const auto& p = dynamic_cast<cb::SilentAudio&>(h.world().audio()).played();
    return static_cast<int>(std::count(p.begin(), p.end(), clip));
}

/// Runs until `path` shows; false after `seconds`.
inline bool waitFor(Harness& h, const std::string& path, double seconds) {
    return h.runUntil([&] { return showing(h, path); }, seconds);
}

/// Runs until another scene is open; false after `seconds`.
inline bool waitForLeave(Harness& h, double seconds) {
    const std::string from = h.scene();
    return h.runUntil([&] { return h.scene() != from; }, seconds);
}

inline std::vector<std::vector<std::string>> progression(Harness& h) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : h.services().analytics.events)
        if (!e.empty() && e[0] == "Progression") out.push_back(e);
    return out;
}

}  // namespace straw

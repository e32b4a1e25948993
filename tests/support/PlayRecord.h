#pragma once
// What a played run left behind, read the same way by every end-to-end test:
// the scenes in the order they opened, journal entries of one service, the
// progression events.
#include <string>
#include <vector>

#include "support/Harness.h"

namespace cb::test {

inline std::vector<std::string> scenesLoaded(Harness& h) {
    std::vector<std::string> out;
    for (const auto& l : h.log().lines)
        if (l.text.rfind("scene: ", 0) == 0) out.push_back(l.text.substr(7));
    return out;
}

/// The journal entries that start with `prefix` ("ads."), without it.
inline std::vector<std::string> prefixed(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& j : journal)
        if (j.rfind(prefix, 0) == 0) out.push_back(j.substr(prefix.size()));
    return out;
}

inline std::vector<std::vector<std::string>> progression(Harness& h) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : h.services().analytics.events)
        if (!e.empty() && e[0] == "Progression") out.push_back(e);
    return out;
}

}  // namespace cb::test

#pragma once
// What scene tests ask of a running harness, the same way in every test:
//
//   ASSERT_TRUE(waitFor(h, "UI/NextBtn", 4));   // runs frames until it shows
//   EXPECT_EQ(plays(h, "ding"), 1);             // clips started so far
//
// Lookups fail the test where they were called (see Harness::find).
#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "support/Harness.h"

namespace cb::test {

/// The object is active in the hierarchy (shown, with all its parents).
inline bool showing(Harness& h, const std::string& path) { return h.find(path)->activeInHierarchy(); }

/// How often a clip has been started so far (the harness's audio is silent and keeps the list).
inline int plays(Harness& h, const std::string& clip) {
    const auto& p = dynamic_cast<SilentAudio&>(h.world().audio()).played();
    return static_cast<int>(std::count(p.begin(), p.end(), clip));
}

/// Requests of `ms` milliseconds among the vibrations asked for so far.
inline int vibrations(Harness& h, int ms) {
    const auto& v = h.services().vibration.requests;
    return static_cast<int>(std::count(v.begin(), v.end(), ms));
}

/// Runs until `path` shows; false after `seconds`.
inline bool waitFor(Harness& h, const std::string& path, double seconds) {
    return h.runUntil([&] { return showing(h, path); }, seconds);
}

/// Runs until the loading screen opens; false after `seconds`.
inline bool waitForLoading(Harness& h, double seconds) {
    return h.runUntil([&] { return h.scene() == "LoadingScene"; }, seconds);
}

/// Runs until another scene is open; false after `seconds`.
inline bool waitForLeave(Harness& h, double seconds) {
    const std::string from = h.scene();
    return h.runUntil([&] { return h.scene() != from; }, seconds);
}

}  // namespace cb::test

#pragma once
// The batter scene as the tests open it: the real scene file, with one
// station woken the way its predecessor's OnComplete wakes it.
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/scene/Component.h"
#include "support/Harness.h"
#include "support/SceneQueries.h"

namespace batter {

inline constexpr const char* kEggStation = "MakeProcess/EggStation";
inline constexpr const char* kSugarStation = "MakeProcess/SugarStation";
inline constexpr const char* kFlourStation = "MakeProcess/FlourStation";
inline constexpr const char* kMixStation = "MakeProcess/MixStation";
inline constexpr const char* kPourStation = "PourStation";

/// Activates the station and runs its entry.
inline void wake(Harness& h, const char* station, double entrySeconds = 1) {
    h.find(station)->SetActive(true);
    h.runFor(entrySeconds);
}

template <class T>
T* station(Harness& h, const char* path) {
    return h.get<T>(path);
}

inline float scaleY(Harness& h, const std::string& path) { return h.find(path)->transform().localScale().y; }
using cb::test::showing;
using cb::test::vibrations;

/// Counts the raises of an event.
struct Counter {
    int n = 0;
    void attach(cb::Event& e) {
        e.AddListener([this] { ++n; });
    }
};

}  // namespace batter

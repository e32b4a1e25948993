#pragma once
// A scene's "autoplay" table read into typed rules when the scene loads, so
// a word or number the player could not follow is a load error with its
// place in the file, never a surprise during play. The player that follows
// the rules lives with the program (src/app/AutoPlayer.h, which shows the
// table's form).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace cb {

struct AutoplayRule {
    enum class Action { Tap, Hold, Drag, HoldAt };
    /// When a hold or drag lets go: the hint hid and came back, the hint hid,
    /// the target stopped taking presses, or after `untilSeconds`.
    enum class Until { HintBack, Hidden, ColliderOff, Seconds };

    std::string when;  // the object that must be showing
    Action action = Action::Tap;
    std::string target;  // tap/hold/drag: the object pressed
    std::string over;    // drag: the area swept
    Vec2 at{};           // holdAt: world point
    Until until = Until::HintBack;
    float untilSeconds = 0;
    float delay = 0.25f;  // a child's reaction time before acting
    float maxSeconds = 30;
    float stroke = 0;  // drag: seconds a stroke lasts before the finger lifts (0: one stroke)
};

struct AutoplayProblem {
    std::string field;  // "autoplay.rules[2].until"
    std::string message;
};

/// Reads a table ({"rules": [...]}; null means none). Every problem is
/// listed; `out` holds the rules only when there is none.
bool parseAutoplayTable(const nlohmann::json& table, std::vector<AutoplayRule>& out,
                        std::vector<AutoplayProblem>& problems);

}  // namespace cb

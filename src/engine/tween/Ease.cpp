/*
 * Translates easing curves to and from their names through one table indexed by the enum's value.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace cb {

namespace {

// Must stay in the order of enum Ease, or names would select the wrong curves; "OutBack" is entry
// 26 in both.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

// Folds only the ASCII letters A to Z, so the result does not depend on the locale.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool parseEase(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (sameIgnoringCase(name, kNames[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

std::string_view easeName(Ease e) {
    const int i = static_cast<int>(e);
    // A value outside the enum, such as 31 from a bad cast, reads as "Linear" instead of indexing
    // past the table.
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

}  // namespace cb

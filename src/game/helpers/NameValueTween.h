#pragma once
// The name-value move some of the older helpers are written against: a table
// of settings by name instead of chained setters. It is a thin layer over the
// engine's tweens (one float tween from 0 to 1 that writes the named axes), so
// easing, loops, pausing and killing behave exactly like every other tween.
//
//   game::MoveTo(arrow, {{"y", -0.8f}, {"z", -1.0f}, {"islocal", true}, {"time", 0.5f},
//                        {"easetype", "linear"}, {"looptype", "pingpong"}});
//
// Names (letter case ignored):
//   x, y, z         end value of that axis; axes not named are left alone
//   position        [x, y, z] end position (named axes after it win)
//   islocal         true: the parent's space; false (default): world space
//   time            seconds (default 1)
//   delay           seconds before it starts (default 0)
//   easetype        a curve name, with or without an "ease" prefix ("linear",
//                   "easeOutSine", "OutSine"); default: the game's easing
//   looptype        "none" (default), "loop" (restart each cycle), "pingpong"
//                   (there and back), without end when looping
// An unknown name, a value of the wrong kind or an unknown curve or loop name
// is skipped with a warning; the rest of the table still applies.
#include <initializer_list>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace cb {
class GameObject;
}

namespace game {

struct NameValue {
    using Value = std::variant<float, bool, std::string, cb::Vec3>;
    NameValue(std::string n, float v) : name(std::move(n)), value(v) {}
    NameValue(std::string n, double v) : name(std::move(n)), value(static_cast<float>(v)) {}
    NameValue(std::string n, int v) : name(std::move(n)), value(static_cast<float>(v)) {}
    NameValue(std::string n, bool v) : name(std::move(n)), value(v) {}
    NameValue(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    NameValue(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    NameValue(std::string n, cb::Vec3 v) : name(std::move(n)), value(v) {}
    std::string name;
    Value value;
};

using NameValueTable = std::initializer_list<NameValue>;

/// Moves `obj` as the table says. The tween is tied to the object (dies with
/// it; kill/pause/play on the object reach it). Returns the engine tween, or
/// an empty handle when the table names no axis at all.
cb::Tween MoveTo(cb::GameObject& obj, NameValueTable table);

}  // namespace game

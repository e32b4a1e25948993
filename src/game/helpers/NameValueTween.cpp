/*
 * Turns a table of named settings into a single engine tween. MoveTo first reads the whole table
 * into local settings and a shared MoveState, so the order of, say, `islocal` and `y` does not
 * matter. The tween then runs a plain number from 0 to 1: its getter records the start position,
 * and its setter blends the named axes between that start and their ends. Bad entries only log a
 * warning, but a table without a usable axis yields an empty handle.
 */
#include "game/helpers/NameValueTween.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/station/GameServices.h"

namespace game {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct MoveState {
    cb::Transform* t = nullptr;
    bool local = false;
    // Empty means the axis was not named; 0 could not say that, as it is a valid end value.
    std::optional<float> end[3];
    cb::Vec3 start{};
};

float axis(const cb::Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void setAxis(cb::Vec3& v, int i, float f) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = f; }

}  // namespace

cb::Tween MoveTo(cb::GameObject& obj, NameValueTable table) {
    // Shared ownership lets the getter and setter use the same start position after this function
    // has returned.
    auto st = std::make_shared<MoveState>();
    st->t = &obj.transform();
    float time = 1, delay = 0;
    std::optional<cb::Ease> ease;
    int loops = 1;
    cb::LoopType loopType = cb::LoopType::Restart;

    auto warn = [&](const std::string& why) { cb::log::warning("name-value move on " + obj.path() + ": " + why); };
    for (const NameValue& nv : table) {
        const std::string key = lower(nv.name);
        const float* f = std::get_if<float>(&nv.value);
        const bool* b = std::get_if<bool>(&nv.value);
        const std::string* s = std::get_if<std::string>(&nv.value);
        const cb::Vec3* v = std::get_if<cb::Vec3>(&nv.value);
        if (key == "x" || key == "y" || key == "z") {
            // Maps 'x', 'y', 'z' to index 0, 1, 2.
            if (f) st->end[key[0] - 'x'] = *f;
            else warn("'" + nv.name + "' needs a number");
        } else if (key == "position") {
            if (v) for (int i = 0; i < 3; ++i) st->end[i] = axis(*v, i);
            else warn("'position' needs [x, y, z]");
        } else if (key == "islocal") {
            if (b) st->local = *b;
            else warn("'islocal' needs true or false");
        } else if (key == "time") {
            if (f) time = std::max(0.0f, *f);
            else warn("'time' needs a number");
        } else if (key == "delay") {
            if (f) delay = std::max(0.0f, *f);
            else warn("'delay' needs a number");
        } else if (key == "easetype") {
            cb::Ease e;
            std::string name = s ? *s : std::string();
            // "easeOutSine" becomes "OutSine"; "linear" has no prefix and stays whole, as does a
            // bare "ease", which would otherwise become empty.
            if (lower(name).rfind("ease", 0) == 0 && name.size() > 4) name = name.substr(4);
            if (s && cb::parseEase(name, e)) ease = e;
            else warn("unknown easetype" + (s ? " '" + *s + "'" : std::string()));
        } else if (key == "looptype") {
            const std::string l = s ? lower(*s) : std::string();
            if (l == "none") loops = 1;
            else if (l == "loop") { loops = -1; loopType = cb::LoopType::Restart; }
            else if (l == "pingpong") { loops = -1; loopType = cb::LoopType::Yoyo; }
            else warn("unknown looptype" + (s ? " '" + *s + "'" : std::string()));
        } else {
            warn("unknown setting '" + nv.name + "'");
        }
    }
    if (!st->end[0] && !st->end[1] && !st->end[2]) {
        warn("no axis to move");
        return {};
    }

    // The getter runs when the tween starts playing (after its delay): that is
    // where the move starts from, as with every other tween.
    auto get = [st] {
        st->start = st->local ? st->t->localPosition() : st->t->position();
        return 0.0f;
    };
    auto set = [st](float u) {
        // Reading the position afresh on each step lets other code go on moving the axes this
        // table does not name. For a named axis from 2 to -0.8, u = 0.5 gives 2 + (-2.8 * 0.5) =
        // 0.6.
        cb::Vec3 p = st->local ? st->t->localPosition() : st->t->position();
        for (int i = 0; i < 3; ++i)
            if (st->end[i]) setAxis(p, i, axis(st->start, i) + (*st->end[i] - axis(st->start, i)) * u);
        if (st->local) st->t->setLocalPosition(p);
        else st->t->setPosition(p);
    };
    cb::Tween tw = tweensOf(obj).to(obj, get, set, 1.0f, time).delay(delay).loops(loops, loopType);
    if (ease) tw.ease(*ease);
    return tw;
}

}  // namespace game

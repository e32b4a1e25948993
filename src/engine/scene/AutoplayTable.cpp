/*
 * Turns a scene's autoplay JSON into typed rules, or into a list of problems that each name their
 * place in the table. parseAutoplayTable checks the outer shape first, then walks the rules one at
 * a time, noting faults and moving on, so that a single load shows them together. The two helpers
 * vet plain numbers and the "seconds:N" word, and write their result only on success. Rules gather
 * in a local vector and reach the caller only if this call added no problem; until then `out` is
 * empty.
 */
#include "engine/scene/AutoplayTable.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cb {

namespace {

using json = nlohmann::json;

// Longer than any scene lasts; beyond it a number is a typo.
constexpr double kMaxSeconds = 3600;

// Accepts JSON numbers only, with 0 and 3600 both allowed. The range is tested on the double
// before it is narrowed, and `out` is untouched on failure.
bool seconds(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > kMaxSeconds) return false;
    out = static_cast<float>(d);
    return true;
}

// "seconds:N" with N a plain positive number, nothing after it.
bool secondsWord(const std::string& s, float& out) {
    constexpr std::string_view prefix = "seconds:";
    if (s.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string n = s.substr(prefix.size());
    // Signs, spaces, exponents, hex, inf and nan would all get past strtod, so only digits and
    // dots are let through to it.
    if (n.empty() || n.size() > 16 || n.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double d = std::strtod(n.c_str(), &end);
    // Catches what the character filter lets through: for "1.2.3" strtod stops at the second dot,
    // and for "." it converts nothing, so both are refused. Zero is refused here, unlike in
    // seconds().
    if (end != n.c_str() + n.size() || !std::isfinite(d) || d <= 0 || d > kMaxSeconds) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

bool parseAutoplayTable(const json& table, std::vector<AutoplayRule>& out, std::vector<AutoplayProblem>& problems) {
    out.clear();
    // The list may already hold the caller's earlier problems, so success is judged by growth from
    // this size, not by emptiness.
    const size_t before = problems.size();
    if (table.is_null()) return true;
    auto problem = [&](std::string field, std::string message) {
        problems.push_back({"autoplay" + field, std::move(message)});
    };
    if (!table.is_object() || !table.contains("rules") || !table["rules"].is_array()) {
        problem("", "expected {\"rules\": [...]}");
        return false;
    }
    for (auto& [k, v] : table.items())
        if (k != "rules" && k != "comment") problem("." + k, "unknown key (a table has rules and comment)");

    std::vector<AutoplayRule> rules;
    const json& list = table["rules"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = ".rules[" + std::to_string(i) + "]";
        const json& j = list[i];
        if (!j.is_object()) {
            problem(at, "a rule is an object");
            continue;
        }
        AutoplayRule r;
        bool ok = true;
        // The key must be present before this is called, because operator[] on a const json cannot
        // add a missing one. Only the form is checked; the path is not looked up in the scene.
        auto text = [&](const char* key, std::string& into) {
            if (!j[key].is_string() || j[key].get_ref<const std::string&>().empty()) {
                problem(at + "." + key, "expected an object path");
                ok = false;
                return;
            }
            into = j[key].get<std::string>();
        };
        // With exactly one action key present, the else-if chain below can take its last branch to
        // be holdAt. A rule with both tap and drag counts 2 and is refused.
        int actions = 0;
        for (auto& [k, v] : j.items()) {
            if (k == "tap" || k == "hold" || k == "drag" || k == "holdAt") {
                ++actions;
            } else if (k != "when" && k != "over" && k != "until" && k != "delay" && k != "maxSeconds" &&
                       k != "stroke" && k != "comment") {
                problem(at + "." + k,
                        "unknown key (a rule has when, tap, hold, drag, holdAt, over, until, delay, maxSeconds, "
                        "stroke, comment)");
                ok = false;
            }
        }
        if (!j.contains("when")) {
            problem(at + ".when", "every rule needs \"when\"");
            ok = false;
        } else {
            text("when", r.when);
        }
        if (actions != 1) {
            problem(at, "a rule needs exactly one of tap, hold, drag or holdAt");
            ok = false;
        } else if (j.contains("tap")) {
            r.action = AutoplayRule::Action::Tap;
            text("tap", r.target);
        } else if (j.contains("hold")) {
            r.action = AutoplayRule::Action::Hold;
            text("hold", r.target);
        } else if (j.contains("drag")) {
            r.action = AutoplayRule::Action::Drag;
            text("drag", r.target);
            if (j.contains("over")) text("over", r.over);
            else {
                problem(at + ".over", "a drag needs the area it sweeps");
                ok = false;
            }
        } else {
            r.action = AutoplayRule::Action::HoldAt;
            const json& p = j["holdAt"];
            // Type and size come first so that the elements are read only from a real pair.
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                std::fabs(p[0].get<double>()) <= 1e6 && std::fabs(p[1].get<double>()) <= 1e6) {
                r.at = {p[0].get<float>(), p[1].get<float>()};
            } else {
                problem(at + ".holdAt", "expected a world point [x, y]");
                ok = false;
            }
        }
        if (j.contains("over") && r.action != AutoplayRule::Action::Drag) {
            problem(at + ".over", "only a drag sweeps an area");
            ok = false;
        }
        if (j.contains("until")) {
            const json& u = j["until"];
            // A value that is not a string becomes an empty word, which matches no known word and
            // so is reported below.
            const std::string word = u.is_string() ? u.get<std::string>() : std::string();
            if (r.action == AutoplayRule::Action::Tap) {
                problem(at + ".until", "a tap lets go at once; until is for hold, drag and holdAt");
                ok = false;
            } else if (word == "hintBack") {
                r.until = AutoplayRule::Until::HintBack;
            } else if (word == "hidden") {
                r.until = AutoplayRule::Until::Hidden;
            } else if (word == "colliderOff") {
                // The test also fills in untilSeconds: "seconds:2.5" gives Until::Seconds with
                // 2.5.
                r.until = AutoplayRule::Until::ColliderOff;
            } else if (secondsWord(word, r.untilSeconds)) {
                r.until = AutoplayRule::Until::Seconds;
            } else {
                problem(at + ".until",
                        "expected hintBack, hidden, colliderOff or seconds:N (N seconds, more than 0, at most 3600)");
                ok = false;
            }
        }
        // These keys are optional: an absent one leaves the default from AutoplayRule, such as 30
        // for maxSeconds.
        for (auto [key, into] : {std::pair{"delay", &r.delay}, std::pair{"maxSeconds", &r.maxSeconds},
                                 std::pair{"stroke", &r.stroke}}) {
            if (!j.contains(key)) continue;
            if (!seconds(j[key], *into)) {
                problem(at + "." + key, "expected seconds from 0 to 3600");
                ok = false;
            }
        }
        if (j.contains("stroke") && r.action != AutoplayRule::Action::Drag) {
            problem(at + ".stroke", "only a drag has strokes");
            ok = false;
        }
        if (ok) rules.push_back(std::move(r));
    }
    // One bad rule or unknown table key holds back the good rules too: with a fault in the second
    // of three, `out` stays empty.
    if (problems.size() != before) return false;
    out = std::move(rules);
    return true;
}

}  // namespace cb

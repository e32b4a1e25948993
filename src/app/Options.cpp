/*
 * Turns the command line into AppOptions and builds the help text, both from one table.
 * parseOptions looks each argument up with find, works out its value from the entry's kind and
 * hands it to the entry's set function, which checks and stores it. Dependencies between options
 * are tested once all arguments are read. The number helpers write their result only when the
 * whole text is valid, so a refused value leaves its target alone.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace cb {

namespace {

// The whole text must be a number: "12x" stops at the x and is refused, as is text without digits.
// strtoll reports overflow through errno, so it is cleared first; a stale error would refuse a
// good number. Both bounds are inclusive.
bool toInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool toDouble(const std::string& s, double lo, double hi, double& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan", and a NaN would slip past both range tests, since
    // comparisons with it are false.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The lower bound is the caller's: 1e-3 rules out a zero interval, while --seconds accepts 0.
bool seconds(const std::string& v, double lo, double& out, std::string& why, const char* expected) {
    if (toDouble(v, lo, 1e9, out)) return true;
    why = expected;
    return false;
}

using Kind = OptionSpec::Kind;
using O = AppOptions;
using S = const std::string&;

// A setter's return value is its verdict, so the switches can return the assignment itself, which
// is true.
constexpr OptionSpec kOptions[] = {
    {"--headless", Kind::Switch, "", "no window, no sound; fixed time steps as fast as possible",
     [](O& o, S, std::string&) { return o.headless = true; }},
    {"--scene", Kind::Value, "NAME", "first scene (default Splash)",
     [](O& o, S v, std::string&) {
         o.scene = v;
         return true;
     }},
    {"--screen", Kind::Value, "WxH", "window or offscreen size in pixels",
     [](O& o, S v, std::string& why) {
         const auto x = v.find('x');
         long long w = 0, h = 0;
         // Splits at the first x: "1920x1080" gives 1920 and 1080, while "1920x1080x2" fails
         // because "1080x2" is not a whole number. Both sides are checked before either is stored.
         if (x == std::string::npos || !toInt(v.substr(0, x), 16, 16384, w) || !toInt(v.substr(x + 1), 16, 16384, h)) {
             why = "expected WxH in pixels (16 to 16384 each), e.g. 1920x1080";
             return false;
         }
         o.screenW = static_cast<int>(w);
         o.screenH = static_cast<int>(h);
         return true;
     }},
    {"--dpi", Kind::Value, "N", "screen dots per inch (device profile)",
     [](O& o, S v, std::string& why) {
         double d = 0;
         if (!toDouble(v, 1, 10000, d)) {
             why = "expected dots per inch, 1 to 10000";
             return false;
         }
         o.dpi = static_cast<float>(d);
         return true;
     }},
    {"--memory", Kind::Value, "MB", "system memory (device profile)",
     [](O& o, S v, std::string& why) {
         long long mb = 0;
         if (!toInt(v, 1, 1 << 30, mb)) {
             why = "expected a whole number of MB";
             return false;
         }
         o.memoryMb = static_cast<int>(mb);
         return true;
     }},
    {"--screenshot", Kind::Value, "DIR", "write PNG frames to DIR: one per scene after 1.5 s, and one at exit",
     [](O& o, S v, std::string&) {
         o.screenshotDir = v;
         return true;
     }},
    {"--every", Kind::Value, "S", "with --screenshot: one every S seconds of game time instead",
     [](O& o, S v, std::string& why) { return seconds(v, 1e-3, o.every, why, "expected seconds greater than 0"); },
     "--screenshot"},
    {"--draw-every", Kind::Value, "S",
     "headless: draw a frame every S seconds of game time, as a\nscreen would, without saving it (memory measurements)",
     [](O& o, S v, std::string& why) { return seconds(v, 1e-3, o.drawEvery, why, "expected seconds greater than 0"); }},
    {"--seed", Kind::Value, "N", "seed of every random pick",
     [](O& o, S v, std::string& why) {
         long long s = 0;
         // Parsed as signed, so the highest seed is 2^63 - 1, and a negative one is refused before
         // the cast could wrap it.
         if (!toInt(v, 0, 0x7fffffffffffffffLL, s)) {
             why = "expected a whole number, 0 or more";
             return false;
         }
         o.seed = static_cast<uint64_t>(s);
         return o.seedGiven = true;
     }},
    {"--data-dir", Kind::Value, "DIR", "folder of progress.db (default: the user's data folder)",
     [](O& o, S v, std::string&) {
         o.dataDir = v;
         return true;
     }},
    {"--assets", Kind::Value, "DIR", "play or check the asset folder DIR instead of the build's",
     [](O& o, S v, std::string&) {
         o.assetDir = v;
         return true;
     }},
    {"--log-level", Kind::Value, "L", "debug, info, warning, error or off",
     [](O& o, S v, std::string& why) {
         LogLevel l;
         if (!log::parseLevel(v, l)) {
             why = "expected debug, info, warning, error or off";
             return false;
         }
         o.logLevel = v;
         return true;
     }},
    {"--seconds", Kind::Value, "S", "stop after S seconds of game time",
     [](O& o, S v, std::string& why) { return seconds(v, 0, o.seconds, why, "expected seconds, 0 or more"); }},
    {"--autoplay", Kind::Variant, "hints|taps",
     "play by following the hints; exit 0 when the cakes are done,\n"
     "non-zero (naming the scene) when play gets stuck;\n"
     "=hints: playing only what the hints on the screen show;\n"
     "=taps: with single taps only (for the easy-taps mode)",
     [](O& o, S v, std::string& why) {
         if (!v.empty() && v != "hints" && v != "taps") {
             why = "follow \"hints\" or \"taps\"";
             return false;
         }
         o.autoplay = true;
         // Both flags are assigned each time, so a repeated --autoplay replaces the earlier
         // choice; the bare form leaves both false.
         o.autoplayByHints = v == "hints";
         o.autoplayTapsOnly = v == "taps";
         return true;
     }},
    {"--cakes", Kind::Value, "N", "with --autoplay: how many cakes to finish (default 1)",
     [](O& o, S v, std::string& why) {
         double n = 0;
         // Going through a double lets "3.0" and "1e2" pass as 3 and 100; 2.5 differs from its
         // floor and is refused.
         if (!toDouble(v, 1, 1000, n) || n != std::floor(n)) {
             why = "expected a whole number from 1 to 1000";
             return false;
         }
         o.cakes = static_cast<int>(n);
         return true;
     },
     "--autoplay"},
    {"--check-assets", Kind::Switch, "", "load and validate every scene and prefab, print each problem",
     [](O& o, S, std::string&) { return o.checkAssets = true; }},
    {"--help", Kind::Switch, "", "this text", [](O& o, S, std::string&) { return o.help = true; }, nullptr, "-h"},
};

const OptionSpec* find(const std::string& flag) {
    for (const OptionSpec& s : kOptions)
        if (flag == s.flag || (s.alias && flag == s.alias)) return &s;
    return nullptr;
}

// "--screen WxH", "--autoplay[=hints|taps]", "-h, --help"
std::string spelling(const OptionSpec& s) {
    std::string out = s.alias ? std::string(s.alias) + ", " + s.flag : std::string(s.flag);
    if (s.kind == Kind::Value) out += std::string(" ") + s.arg;
    if (s.kind == Kind::Variant) out += std::string("[=") + s.arg + "]";
    return out;
}

}  // namespace

std::span<const OptionSpec> optionTable() { return kOptions; }

std::string usageText() {
    size_t column = 0;
    for (const OptionSpec& s : kOptions) column = std::max(column, spelling(s).size());
    // Two for the indent and at least two between a spelling and its text. The longest,
    // "--autoplay[=hints|taps]", has 23 characters, so the help texts start after 27.
    column += 4;
    std::string out = "usage: cakebake [options]\n";
    for (const OptionSpec& s : kOptions) {
        std::string line = "  " + spelling(s);
        for (const char* h = s.help; h;) {
            line.resize(column, ' ');
            const char* nl = std::strchr(h, '\n');
            line.append(h, nl ? nl : h + std::strlen(h));
            out += line + "\n";
            // Emptied so that the next resize pads a continuation line with spaces alone, lining
            // it up under the first.
            line.clear();
            h = nl ? nl + 1 : nullptr;
        }
    }
    return out;
}

// Options are applied as they are read, so after a failure o may already hold the earlier ones.
// When an option is repeated, the last value wins.
bool parseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    std::vector<const OptionSpec*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        if (flag.rfind("--", 0) == 0) {
            // Only the first = splits, so "--data-dir=a=b" gives the value "a=b".
            if (const auto eq = flag.find('='); eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag.resize(eq);
                inlineValue = true;
            }
        }
        const OptionSpec* spec = find(flag);
        if (!spec) {
            error = "unknown option " + args[i];
            return false;
        }
        if (spec->kind == Kind::Switch && inlineValue) {
            error = flag + " takes no value";
            return false;
        }
        // Only this kind takes the following argument, and ++i keeps that from being read as an
        // option too. A value that itself starts with -- has to be written with =. In "--autoplay
        // hints" the word hints is looked up as an option and refused.
        if (spec->kind == Kind::Value) {
            if (!inlineValue) {
                // A missing value is told apart from the next option.
                if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
            }
            if (value.empty()) {
                error = flag + " needs " + spec->arg;
                return false;
            }
        }
        std::string why;
        if (!spec->set(o, value, why)) {
            error = flag + (spec->kind == Kind::Variant ? "=" : " ") + value + ": " + why;
            return false;
        }
        given.push_back(spec);
    }
    // Done after the loop so that order does not matter: "--every 2 --screenshot out" passes. find
    // returns addresses inside the one table, so comparing pointers is enough. A needs text must
    // name an entry of the table, because needed is used without a null test.
    for (const OptionSpec* s : given) {
        if (!s->needs) continue;
        const OptionSpec* needed = find(s->needs);
        if (std::find(given.begin(), given.end(), needed) == given.end()) {
            error = std::string(s->flag) + " needs " + needed->flag +
                    (needed->kind == Kind::Value ? std::string(" ") + needed->arg : std::string());
            return false;
        }
    }
    return true;
}

}  // namespace cb

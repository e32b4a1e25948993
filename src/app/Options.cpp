#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace cb {

namespace {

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
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: cakebake [options]\n"
           "  --headless            no window, no sound; fixed time steps as fast as possible\n"
           "  --scene NAME          first scene (default Splash)\n"
           "  --screen WxH          window or offscreen size in pixels\n"
           "  --dpi N               screen dots per inch (device profile)\n"
           "  --memory MB           system memory (device profile)\n"
           "  --screenshot DIR      write PNG frames to DIR: one per scene after 1.5 s, and one at exit\n"
           "  --every S             with --screenshot: one every S seconds of game time instead\n"
           "  --draw-every S        headless: draw a frame every S seconds of game time, as a\n"
           "                        screen would, without saving it (memory measurements)\n"
           "  --seed N              seed of every random pick\n"
           "  --data-dir DIR        folder of progress.db (default: the user's data folder)\n"
           "  --assets DIR          play or check the asset folder DIR instead of the build's\n"
           "  --log-level L         debug, info, warning, error or off\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --autoplay            play by following the hints; exit 0 when the cakes are done,\n"
           "                        non-zero (naming the scene) when play gets stuck\n"
           "  --autoplay=hints      the same, playing only what the hints on the screen show\n"
           "  --autoplay=taps       the same with single taps only (for the easy-taps mode)\n"
           "  --cakes N             with --autoplay: how many cakes to finish (default 1)\n"
           "  --check-assets        load and validate every scene and prefab, print each problem\n"
           "  --help                this text\n";
}

bool parseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    bool everyGiven = false;
    bool cakesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string opt = args[i];
        std::string value;
        bool inlineValue = false;
        if (opt.rfind("--", 0) == 0) {
            if (auto eq = opt.find('='); eq != std::string::npos) {
                value = opt.substr(eq + 1);
                opt = opt.substr(0, eq);
                inlineValue = true;
            }
        }
        auto take = [&](const char* what) -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = opt + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        auto flag = [&]() -> bool {
            if (inlineValue) {
                error = opt + " takes no value";
                return false;
            }
            return true;
        };
        if (opt == "--headless") {
            if (!flag()) return false;
            o.headless = true;
        } else if (opt == "--autoplay") {
            if (inlineValue && value != "hints" && value != "taps") {
                error = "--autoplay=" + value + ": follow \"hints\" or \"taps\"";
                return false;
            }
            o.autoplay = true;
            o.autoplayByHints = inlineValue && value == "hints";
            o.autoplayTapsOnly = inlineValue && value == "taps";
        } else if (opt == "--cakes") {
            if (!take("a number of cakes")) return false;
            double n = 0;
            if (!toDouble(value, 1, 1000, n) || n != static_cast<int>(n)) {
                error = "--cakes " + value + ": expected a whole number from 1 to 1000";
                return false;
            }
            o.cakes = static_cast<int>(n);
            cakesGiven = true;
        } else if (opt == "--check-assets") {
            if (!flag()) return false;
            o.checkAssets = true;
        } else if (opt == "--help" || opt == "-h") {
            if (!flag()) return false;
            o.help = true;
        } else if (opt == "--scene") {
            if (!take("a scene name")) return false;
            if (value.empty()) {
                error = "--scene needs a scene name";
                return false;
            }
            o.scene = value;
        } else if (opt == "--screen") {
            if (!take("a size WxH, e.g. 1920x1080")) return false;
            const auto x = value.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !toInt(value.substr(0, x), 16, 16384, w) ||
                !toInt(value.substr(x + 1), 16, 16384, h)) {
                error = "--screen " + value + ": expected WxH in pixels (16 to 16384 each), e.g. 1920x1080";
                return false;
            }
            o.screenW = static_cast<int>(w);
            o.screenH = static_cast<int>(h);
        } else if (opt == "--dpi") {
            double d = 0;
            if (!take("a number") ) return false;
            if (!toDouble(value, 1, 10000, d)) {
                error = "--dpi " + value + ": expected dots per inch, 1 to 10000";
                return false;
            }
            o.dpi = static_cast<float>(d);
        } else if (opt == "--memory") {
            long long mb = 0;
            if (!take("a number of MB")) return false;
            if (!toInt(value, 1, 1 << 30, mb)) {
                error = "--memory " + value + ": expected a whole number of MB";
                return false;
            }
            o.memoryMb = static_cast<int>(mb);
        } else if (opt == "--screenshot") {
            if (!take("a folder")) return false;
            if (value.empty()) {
                error = "--screenshot needs a folder";
                return false;
            }
            o.screenshotDir = value;
        } else if (opt == "--every") {
            if (!take("a number of seconds")) return false;
            if (!toDouble(value, 1e-3, 1e9, o.every)) {
                error = "--every " + value + ": expected seconds greater than 0";
                return false;
            }
            everyGiven = true;
        } else if (opt == "--draw-every") {
            if (!take("a number of seconds")) return false;
            if (!toDouble(value, 1e-3, 1e9, o.drawEvery)) {
                error = "--draw-every " + value + ": expected seconds greater than 0";
                return false;
            }
        } else if (opt == "--seed") {
            if (!take("a number")) return false;
            long long s = 0;
            if (!toInt(value, 0, 0x7fffffffffffffffLL, s)) {
                error = "--seed " + value + ": expected a whole number, 0 or more";
                return false;
            }
            o.seed = static_cast<uint64_t>(s);
            o.seedGiven = true;
        } else if (opt == "--data-dir") {
            if (!take("a folder")) return false;
            if (value.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            o.dataDir = value;
        } else if (opt == "--assets") {
            if (!take("a folder")) return false;
            if (value.empty()) {
                error = "--assets needs a folder";
                return false;
            }
            o.assetDir = value;
        } else if (opt == "--log-level") {
            if (!take("a level")) return false;
            LogLevel l;
            if (!log::parseLevel(value, l)) {
                error = "--log-level " + value + ": expected debug, info, warning, error or off";
                return false;
            }
            o.logLevel = value;
        } else if (opt == "--seconds") {
            if (!take("a number of seconds")) return false;
            if (!toDouble(value, 0, 1e9, o.seconds)) {
                error = "--seconds " + value + ": expected seconds, 0 or more";
                return false;
            }
        } else {
            error = "unknown option " + args[i];
            return false;
        }
    }
    if (cakesGiven && !o.autoplay) {
        error = "--cakes needs --autoplay";
        return false;
    }
    if (everyGiven && o.screenshotDir.empty()) {
        error = "--every needs --screenshot DIR";
        return false;
    }
    return true;
}

}  // namespace cb

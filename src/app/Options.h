#pragma once
// The command line of cakebake.
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

struct AppOptions {
    bool headless = false;
    std::string scene = "Splash";
    int screenW = 0, screenH = 0;  // 0: the backend's default
    float dpi = 0;                 // 0: the system's
    int memoryMb = 0;              // 0: the system's
    std::string screenshotDir;
    double every = 0;
    double drawEvery = 0;          // headless: draw (not save) a frame every this many seconds
    uint64_t seed = 12345;
    bool seedGiven = false;
    std::string dataDir;           // empty: the user's data folder
    std::string assetDir;          // empty: the build's asset folder
    std::string logLevel;          // empty: info
    double seconds = -1;
    bool checkAssets = false;
    bool autoplay = false;
    bool autoplayByHints = false;  // --autoplay=hints: only what the drawn hints show
    bool autoplayTapsOnly = false; // --autoplay=taps: only taps, where the drawn hints show
    int cakes = 1;
    bool help = false;
};

/// Parses argv[1..]; false with a message naming the option when something is
/// wrong (unknown option, missing or malformed value).
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

/// The usage text printed by --help.
const char* usageText();

}  // namespace cb

#pragma once
// The command line of cakebake: one table of options (optionTable()) that
// both parses the arguments and prints --help.
#include <cstdint>
#include <span>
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

/// One option of the command line.
struct OptionSpec {
    enum class Kind {
        Switch,   // --flag
        Value,    // --flag VALUE or --flag=VALUE
        Variant,  // --flag or --flag=VARIANT (never a separate argument)
    };
    const char* flag;
    Kind kind;
    /// What the value is, as --help shows it (WxH, DIR); the variants for a Variant.
    const char* arg;
    /// The --help text; a '\n' starts a continuation line.
    const char* help;
    /// Stores the value (empty for a Switch or a bare Variant); false with
    /// `why` saying what was expected when the value is malformed.
    bool (*set)(AppOptions& o, const std::string& value, std::string& why);
    /// Another option this one means nothing without, or null.
    const char* needs = nullptr;
    /// A short spelling, or null.
    const char* alias = nullptr;
};

/// Every option, in the order --help lists them.
std::span<const OptionSpec> optionTable();

/// Parses argv[1..]; false with a message naming the option when something is
/// wrong (unknown option, missing or malformed value, an option without the
/// one it needs).
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);

/// The usage text printed by --help, made from optionTable().
std::string usageText();

}  // namespace cb

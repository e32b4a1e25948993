/*
 * Filters lines by level and sends them to stderr, or, while at least one Capture exists, to the
 * captures instead. A Capture registers itself when built and leaves when destroyed, so its scope
 * decides which lines it holds.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace cb::log {

namespace {
LogLevel gLevel = LogLevel::Info;
std::vector<Capture*> gCaptures;
std::mutex gWriting;  // the store may log from the thread that opens it
const char* tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "";
    }
}
}  // namespace

void setLevel(LogLevel level) { gLevel = level; }
LogLevel level() { return gLevel; }

bool parseLevel(std::string_view t, LogLevel& out) {
    // On an unknown word `out` keeps its old value, so a caller can set a default first.
    if (t == "debug") out = LogLevel::Debug;
    else if (t == "info") out = LogLevel::Info;
    else if (t == "warning") out = LogLevel::Warning;
    else if (t == "error") out = LogLevel::Error;
    else if (t == "off") out = LogLevel::Off;
    else return false;
    return true;
}

void write(LogLevel l, std::string_view line) {
    // Levels compare by number: at Warning (2) an Info line (1) is dropped. At Off (4) nothing
    // passes, and a line cannot itself be written at Off.
    if (l < gLevel || l == LogLevel::Off) return;
    std::lock_guard lock(gWriting);
    if (!gCaptures.empty()) {
        // Each live capture gets its own copy, so nested captures both see the line.
        for (Capture* c : gCaptures) c->lines.push_back({l, std::string(line)});
        return;
    }
    // The length is passed along because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", tag(l), static_cast<int>(line.size()), line.data());
}

void debug(std::string_view line) { write(LogLevel::Debug, line); }
void info(std::string_view line) { write(LogLevel::Info, line); }
void warning(std::string_view line) { write(LogLevel::Warning, line); }
void error(std::string_view line) { write(LogLevel::Error, line); }

Capture::Capture() { gCaptures.push_back(this); }
// Removed by address, so captures may end in any order.
Capture::~Capture() { std::erase(gCaptures, this); }

bool Capture::contains(std::string_view text, LogLevel l) const {
    // The whole line must be equal: "saved" does not match "saved 3".
    for (auto& ln : lines)
        if (ln.level == l && ln.text == text) return true;
    return false;
}
bool Capture::contains(std::string_view text) const {
    for (auto& ln : lines)
        if (ln.text == text) return true;
    return false;
}
int Capture::count(std::string_view text) const {
    int n = 0;
    // Counts exact matches at any level.
    for (auto& ln : lines) n += ln.text == text;
    return n;
}
std::vector<std::string> Capture::texts(LogLevel l) const {
    std::vector<std::string> out;
    for (auto& ln : lines)
        if (ln.level == l) out.push_back(ln.text);
    return out;
}

}  // namespace cb::log

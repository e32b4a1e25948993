#pragma once
// Log lines go to a sink (stderr by default). The game's own debug lines are
// written verbatim: tests compare them character for character.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cb {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace log {
/// Lines below this level are dropped (default Info; tests usually set Debug).
void setLevel(LogLevel level);
LogLevel level();
/// Parses "debug", "info", "warning", "error", "off"; false when unknown.
bool parseLevel(std::string_view text, LogLevel& out);

void debug(std::string_view line);
void info(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);
void write(LogLevel level, std::string_view line);

/// Captures every line written at or above the current level, for tests.
struct Capture {
    struct Line { LogLevel level; std::string text; };
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<Line> lines;
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    std::vector<std::string> texts(LogLevel level) const;
};
}  // namespace log

}  // namespace cb

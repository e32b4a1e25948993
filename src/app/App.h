#pragma once
// The program: parses the command line, picks the backend, runs the main loop.
#include <string>
#include <vector>

/// main(): exit code 0 on a normal end, 2 for a bad option, 3 when a window
/// was asked for and there is no display, 1 for other failures.
int runApp(int argc, char** argv);

namespace cb {
int runApp(const std::vector<std::string>& args);
}

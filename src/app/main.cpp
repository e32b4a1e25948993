/*
 * Passes the arguments after the program's name to runApp and returns its exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return cb::runApp(std::vector<std::string>(argv + 1, argv + argc)); }

#pragma once
/// The program: parses the command line, picks the backend, runs the main loop.
int runApp(int argc, char** argv);

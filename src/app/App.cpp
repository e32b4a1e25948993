#include "app/App.h"

#include <cstdio>

#include "game/GameComponents.h"

int runApp(int argc, char** argv) {
    registerAllComponents();
    std::fprintf(stderr, "cakebake: the window backend is not built yet\n");
    return 1;
}

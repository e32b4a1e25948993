#include "game/GameComponents.h"

#include "engine/scene/Registry.h"

void registerGameComponents(cb::Registry& reg) {
    (void)reg;
}

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    cb::Registry& reg = cb::Registry::instance();
    cb::registerEngineComponents(reg);
    registerGameComponents(reg);
}

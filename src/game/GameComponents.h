#pragma once
#include "engine/scene/Registry.h"

/// Registers every game component type (one line per family; linkers drop
/// self-registering statics, so the list is explicit).
void registerGameComponents(cb::Registry& reg);
/// Engine and game types together: what a scene file may name. The program
/// makes one and hands it to its World (World::Options::registry).
cb::Registry makeComponentRegistry();

#pragma once
namespace cb { class Registry; }
/// Registers every game component type (one line per family; linkers drop
/// self-registering statics, so the list is explicit).
void registerGameComponents(cb::Registry& reg);
/// Engine and game types together: what a scene file may name.
void registerAllComponents();

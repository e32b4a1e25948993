/*
 * Fills the registry that maps component names to types. makeComponentRegistry starts from an
 * empty registry, adds the engine's types, then passes the same object by reference through one
 * function per game family and returns it complete.
 */
#include "game/GameComponents.h"

#include "engine/scene/Registry.h"

// One line per family; each family lists its types in its own folder, and
// each type describes its fields beside its class.
void registerFlowComponents(cb::Registry& reg);
void registerAudioComponents(cb::Registry& reg);
void registerSettingsComponents(cb::Registry& reg);
void registerOvenComponents(cb::Registry& reg);
void registerBatterComponents(cb::Registry& reg);
void registerHelperComponents(cb::Registry& reg);
void registerPaintGameComponents(cb::Registry& reg);
void registerPackingComponents(cb::Registry& reg);
void registerEmojiComponents(cb::Registry& reg);
void registerScreenComponents(cb::Registry& reg);
void registerDollComponents(cb::Registry& reg);
void registerCaramelComponents(cb::Registry& reg);
void registerDecorComponents(cb::Registry& reg);
void registerStrawberryComponents(cb::Registry& reg);
void registerAlbumComponents(cb::Registry& reg);
void registerCornerComponents(cb::Registry& reg);

// A new family needs both a declaration above and a call here; without the call its types are
// absent from the registry, and nothing in this function reports it.
void registerGameComponents(cb::Registry& reg) {
    registerFlowComponents(reg);
    registerAudioComponents(reg);
    registerSettingsComponents(reg);
    registerOvenComponents(reg);
    registerBatterComponents(reg);
    registerHelperComponents(reg);
    registerPaintGameComponents(reg);
    registerPackingComponents(reg);
    registerEmojiComponents(reg);
    registerScreenComponents(reg);
    registerDollComponents(reg);
    registerCaramelComponents(reg);
    registerDecorComponents(reg);
    registerStrawberryComponents(reg);
    registerAlbumComponents(reg);
    registerCornerComponents(reg);
}

// The registry is a local value handed to the caller, so each call builds a separate one.
cb::Registry makeComponentRegistry() {
    cb::Registry reg;
    cb::registerEngineComponents(reg);
    registerGameComponents(reg);
    return reg;
}

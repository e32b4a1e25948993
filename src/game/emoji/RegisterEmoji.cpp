/*
 * Ties the names of the three emoji components to their types in the given registry.
 */
#include "engine/scene/Registry.h"
#include "game/emoji/EmojieHandler.h"
#include "game/emoji/PlayGif.h"
#include "game/emoji/Play_emojis.h"

void registerEmojiComponents(cb::Registry& reg) {
    reg.add<EmojieHandler>("EmojieHandler");
    reg.add<PlayGif>("PlayGif");
    reg.add<Play_emojis>("Play_emojis");
}

/*
 * Registers the album panel under the name that identifies its type.
 */
#include "engine/scene/Registry.h"
#include "game/album/CakeAlbumPanel.h"

void registerAlbumComponents(cb::Registry& reg) {
    reg.add<CakeAlbumPanel>("CakeAlbumPanel");
}

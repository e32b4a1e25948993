/*
 * Switches an object's children on or off according to the sprite a background renderer holds.
 */
#include "game/helpers/RoomProps.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

void RoomProps::follow() {
    const int show = !Background || Background->sprite == Picture ? 1 : 0;
    // Children are touched only on a change; the initial -1 equals neither state, so the first
    // call goes through.
    if (show == shown_) return;
    shown_ = show;
    for (auto& ch : gameObject().children()) ch->SetActive(show == 1);
}

void RoomProps::describe(cb::TypeBuilder<RoomProps>& t) {
    t.field("Background", &RoomProps::Background).field("Picture", &RoomProps::Picture);
}

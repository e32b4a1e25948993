#include "game/album/CakePicture.h"

#include "engine/core/Log.h"
#include "engine/services/PictureAlbum.h"
#include "game/station/GameServices.h"

namespace game {

void KeepCakePicture(cb::GameObject& cake) {
    cb::World* world = cake.world();
    if (!world) return;
    cb::PictureAlbum* album = world->services().album;
    cb::FrameRenderer* renderer = world->snapshotRenderer();
    if (!album || !renderer) {
        cb::log::debug("no album or no renderer: the cake's picture is not kept");
        return;
    }
    // Only what is drawn is noted here; the album's worker draws and keeps it.
    if (cb::LaterPicture picture = renderer->drawObjectsLater(*world, cake)) album->add(std::move(picture));
    else cb::log::warning("the cake's picture could not be drawn");
}

}  // namespace game

#include "game/album/CakePicture.h"

#include "engine/core/Log.h"
#include "engine/services/PictureAlbum.h"
#include "game/helpers/GameServices.h"

namespace game {

void KeepCakePicture(cb::GameObject& cake) {
    cb::PictureAlbum* album = W().services().album;
    cb::FrameRenderer* renderer = W().snapshotRenderer();
    if (!album || !renderer) {
        cb::log::debug("no album or no renderer: the cake's picture is not kept");
        return;
    }
    if (SDL_Surface* picture = renderer->drawObjects(W(), cake)) album->add(picture);
    else cb::log::warning("the cake's picture could not be drawn");
}

}  // namespace game

/*
 * Passes a link to the world's URL service; an empty url or a missing service is caught before
 * `open` is called.
 */
#include "game/helpers/OpenLink.h"

#include "engine/core/Log.h"
#include "game/station/GameServices.h"

namespace game {

void OpenLink(cb::World& world, const std::string& url) {
    cb::UrlOpener* opener = world.services().url;
    if (url.empty() || !opener || !opener->open(url)) cb::log::warning("could not open \"" + url + "\"");
}

}  // namespace game

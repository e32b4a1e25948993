/*
 * Compares the run's AfterBakeScene with two scene names once at start and puts the matching table
 * and wall on the listed renderers. Any other value, an empty one included, changes nothing.
 */
#include "game/flow/BgHandler.h"

#include "engine/scene/Registry.h"
#include "game/station/CrossScene.h"

void BgHandler::Start() {
    const std::string& AfterBakeScene = game::crossScene(world()).AfterBakeScene;
    // LevelMenager::PlayBtn copies this value from the scene's AfterBakeScenes table, so a scene
    // renamed there must be renamed here too.
    if (AfterBakeScene == "3.CaramelCreamCake") {
        dress(Caramel_tableSp, Caramel_bgSp);
    } else if (AfterBakeScene == "2.DollCakeCream") {
        dress(Doll_tableSp, Doll_bgSp);
    }
}

void BgHandler::dress(const cb::Sprite* table, const cb::Sprite* bg) {
    // A picture the scene left unset keeps the scene's own, rather than a blank.
    for (cb::SpriteRenderer* r : Tables)
        if (r && table) r->sprite = table;
    for (cb::SpriteRenderer* r : Bgs)
        if (r && bg) r->sprite = bg;
}

void BgHandler::describe(cb::TypeBuilder<BgHandler>& t) {
    t.field("Tables", &BgHandler::Tables)
        .field("Bgs", &BgHandler::Bgs)
        .field("Caramel_tableSp", &BgHandler::Caramel_tableSp)
        .field("Caramel_bgSp", &BgHandler::Caramel_bgSp)
        .field("Doll_tableSp", &BgHandler::Doll_tableSp)
        .field("Doll_bgSp", &BgHandler::Doll_bgSp);
}

#pragma once
// Dresses a shared scene (batter, oven...) in the table and wall of the cake
// line being played; the strawberry line keeps the scene's own pictures.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class BgHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<BgHandler>& t);

    std::vector<cb::SpriteRenderer*> Tables;
    std::vector<cb::SpriteRenderer*> Bgs;
    const cb::Sprite* Caramel_tableSp = nullptr;
    const cb::Sprite* Caramel_bgSp = nullptr;
    const cb::Sprite* Doll_tableSp = nullptr;
    const cb::Sprite* Doll_bgSp = nullptr;

    void Start() override;

private:
    void dress(const cb::Sprite* table, const cb::Sprite* bg);
};

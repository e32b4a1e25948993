#pragma once
// Places and sizes what the packing panel shows when it opens: the main item
// (woken again, then put at its packing size and place), the sprinkles, and
// the things to hide while packing.
#include <vector>

#include "game/station/GameComponent.h"

class Packing_SizeController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Packing_SizeController>& t);

    cb::GameObject* MainPbject = nullptr;
    cb::Vec3 ItemScale{1, 1, 1};
    cb::Vec3 Main_ItemPos{};
    cb::GameObject* SprinkleObject = nullptr;
    cb::Vec3 Sprinklescale{1, 1, 1};
    std::vector<cb::GameObject*> AllItem;

    void Start() override;
    void OnCheckPlayParticle();
};

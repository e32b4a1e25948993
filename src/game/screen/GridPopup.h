#pragma once
#include <vector>

#include "engine/core/Math.h"

#include "game/station/GameComponent.h"

/// Pops a grid of buttons in, all together, every time it is shown.
class GridPopup : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<GridPopup>& t);

    cb::Vec3 Scale_value{1, 1, 1};
    std::vector<cb::GameObject*> grid_Buttons;

    static constexpr float kGrow = 0.3f;
    static constexpr float kDelay = 0.15f;

    void OnEnable() override;
};

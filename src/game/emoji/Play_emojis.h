#pragma once
// The emoji carousel: one face at a time rises into place from below, a new
// pick every 2.5 s for as long as the object is active.
#include <vector>

#include "game/station/GameComponent.h"

class Play_emojis : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Play_emojis>& t);

    std::vector<cb::GameObject*> emoji;

    static constexpr float kBelow = -800;
    static constexpr float kRise = 1.5f;
    static constexpr float kEvery = 2.5f;

    void Start() override;
    void OnEnable() override;

private:
    cb::Routine LoadAnimation();
    void hideAll();
    bool started_ = false;
};

#pragma once
// Base of the hint indicators: hands and arrows that move, bob or turn
// without end to show the child where to touch.
//
// The looping tweens belong to their object: they pause while it is hidden
// and go on when it shows again, so a hint that a station hides and shows
// later still moves.
#include <vector>

#include "engine/tween/TweenManager.h"
#include "game/station/GameComponent.h"

/// Base of the indicators: keeps their looping tweens and pauses them while
/// the object is inactive.
class LoopingIndicator : public game::GameComponent {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    void keep(cb::Tween t) { tweens_.push_back(t); }

private:
    std::vector<cb::Tween> tweens_;
};

/*
 * Resumes or pauses all stored tweens along with their object.
 */
#include "game/helpers/LoopingIndicator.h"

void LoopingIndicator::OnEnable() {
    for (auto& t : tweens_) t.play();
}

void LoopingIndicator::OnDisable() {
    for (auto& t : tweens_) t.pause();
}

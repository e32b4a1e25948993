/*
 * Starts one endless bob in Start. Its low point is worked out once from the world position at
 * that moment: y = 3 bobs to 2.8.
 */
#include "game/helpers/DownArrowEffect.h"

#include "game/helpers/NameValueTween.h"

void DownArrowEffect::Start() {
    const cb::Vec3 p = transform().position();
    keep(game::MoveTo(gameObject(), {{"position", cb::Vec3{p.x, p.y - 0.2f, -1}},
                                     {"time", 0.5f},
                                     {"easetype", "easeOutSine"},
                                     {"looptype", "pingpong"}}));
}

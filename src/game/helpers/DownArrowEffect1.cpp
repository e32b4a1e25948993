/*
 * Starts one endless bob in the object's local space. The height is an absolute local y, not a
 * distance from the resting place, and it is read once in Start.
 */
#include "game/helpers/DownArrowEffect1.h"

#include "engine/scene/Registry.h"
#include "game/helpers/NameValueTween.h"

void DownArrowEffect1::Start() {
    keep(game::MoveTo(gameObject(), {{"y", y_pos},
                                     {"z", -1.0f},
                                     {"islocal", true},
                                     {"time", 0.5f},
                                     {"easetype", "linear"},
                                     {"looptype", "pingpong"}}));
}

void DownArrowEffect1::describe(cb::TypeBuilder<DownArrowEffect1>& t) {
    t.field("y_pos", &DownArrowEffect1::y_pos);
}

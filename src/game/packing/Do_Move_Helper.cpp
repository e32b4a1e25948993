/*
 * Starts one tween on its own object and leaves the rest to the tween manager.
 */
#include "game/packing/Do_Move_Helper.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

using namespace cb;

void Do_Move_Helper::Start() {
    Tween t = Tw().localMove(transform(), Item_Move, time).delay(Delay);
    // Each leg takes time seconds, so the default 1 gives a 2 s round trip at even speed.
    if (Ping_Pong) t.ease(Ease::Linear).loops(-1, LoopType::Yoyo);
}

void Do_Move_Helper::describe(cb::TypeBuilder<Do_Move_Helper>& t) {
    t.field("Delay", &Do_Move_Helper::Delay)
        .field("Item_Move", &Do_Move_Helper::Item_Move)
        .field("time", &Do_Move_Helper::time)
        .field("Ping_Pong", &Do_Move_Helper::Ping_Pong);
}

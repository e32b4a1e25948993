#include "game/packing/Do_Move_Helper.h"

#include "game/station/GameServices.h"

using namespace cb;

void Do_Move_Helper::Start() {
    Tween t = Tw().localMove(transform(), Item_Move, time).delay(Delay);
    if (Ping_Pong) t.ease(Ease::Linear).loops(-1, LoopType::Yoyo);
}

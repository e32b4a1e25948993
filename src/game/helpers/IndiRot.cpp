#include "game/helpers/IndiRot.h"

#include "engine/scene/Registry.h"

void IndiRot::Start() {
    // The field's name is older than its meaning: neither setting goes there and back.
    const cb::LoopType kind = Yoyo ? cb::LoopType::Restart : cb::LoopType::Incremental;
    keep(Tw().rotateLocal(transform(), {0, 0, zPos}, Timer).loops(-1, kind));
}

void IndiRot::describe(cb::TypeBuilder<IndiRot>& t) {
    t.field("zPos", &IndiRot::zPos)
        .field("Timer", &IndiRot::Timer)
        .field("Yoyo", &IndiRot::Yoyo);
}

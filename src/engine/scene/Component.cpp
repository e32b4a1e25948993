/*
 * Turns changes of a component's enabled flag into OnEnable and OnDisable calls, and passes
 * routines, delayed calls and destruction on to the World its object belongs to. The World is
 * looked up through owner_ at every call and its scheduler does the timing, so no timing state is
 * held here. A component without an owner can still be toggled or given to Destroy, but world(),
 * and so Invoke and StopRoutine, needs an owner inside a World.
 */
#include "engine/scene/Component.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (World* w = owner_ ? owner_->world() : nullptr) w->treeChanged();
    // The flag is already stored, so a toggle on an inactive object or before waking is kept
    // although no hook runs here.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || removed_) return;
    if (on && !onEnableCalled_) {
        // Set before the hook, so an OnEnable that calls setEnabled(false) gets its OnDisable at
        // once, nested inside it.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!on && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

RoutineId Component::StartRoutine(Routine r) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        log::warning("routine not started: " + (owner_ ? owner_->path() : std::string("?")) + " is inactive");
        return 0;
    }
    return world().scheduler().start(*this, std::move(r));
}

void Component::StopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Component::StopAllRoutines() { world().scheduler().stopAll(*this); }

void Component::Invoke(std::string_view method, float delay, float repeat) {
    world().scheduler().invoke(*this, std::string(method), delay, repeat);
}
void Component::CancelInvoke(std::string_view method) { world().scheduler().cancelInvoke(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return world().scheduler().isInvoking(*this, method); }

void Component::Destroy(GameObject* obj, float delay) {
    if (World* w = obj ? obj->world() : nullptr) w->destroyLater(obj, delay);
}
void Component::Destroy(Component* c) {
    if (World* w = c && c->owner_ ? c->owner_->world() : nullptr) w->destroyComponent(c);
}

World& Component::world() const {
    World* w = owner_ ? owner_->world() : nullptr;
    assert(w && "a component reaches its World only from an object of one of its scenes");
    return *w;
}

}  // namespace cb

/*
 * Wraps the tween manager in the few motions the stations share, each started on the World of the
 * object it moves. The functions returning a Tween start a motion and return at once; their
 * Routine twins start the same one and then wait out its length. The helpers taking pointers
 * accept null and do nothing.
 */
#include "game/station/StationMotion.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

namespace game {

cb::Tween hopTo(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height) {
    // Marker and mover need parents with the same space, since one's local position becomes the
    // other's local target.
    return tweensOf(mover).jumpLocal(mover.transform(), marker.transform().localPosition(), height, 1, seconds);
}

cb::Tween hopToWorldOf(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height) {
    return tweensOf(mover).jumpLocal(mover.transform(), marker.transform().position(), height, 1, seconds);
}

cb::Tween tipTo(cb::GameObject& obj, float degrees, float seconds, cb::Ease ease) {
    return tweensOf(obj).rotateLocal(obj.transform(), {0, 0, degrees}, seconds).ease(ease);
}

cb::Routine hop(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height) {
    hopTo(mover, marker, seconds, height);
    // Waits by the clock and not on the tween, so the routine still ends on time if the tween is
    // killed early.
    co_await cb::Wait(seconds);
}

cb::Routine hopToWorld(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height) {
    hopToWorldOf(mover, marker, seconds, height);
    co_await cb::Wait(seconds);
}

cb::Routine tip(cb::GameObject& obj, float degrees, float seconds, cb::Ease ease) {
    tipTo(obj, degrees, seconds, ease);
    co_await cb::Wait(seconds);
}

void slideTo(cb::RectTransform* rect, float anchoredY, float seconds, float delay) {
    if (rect) tweensOf(rect->gameObject()).anchoredY(*rect, anchoredY, seconds).delay(delay);
}

void slideAway(cb::RectTransform* rect, float seconds) {
    // A bar already hidden is left alone, so no tween runs on it and its position stays.
    if (!rect || !rect->gameObject().activeInHierarchy()) return;
    cb::GameObject* bar = &rect->gameObject();
    // A bar 150 high goes to -250.
    const float below = -(rect->sizeDelta.y + 100);
    // The Ref is tested at the end because the bar may be destroyed while it is still sliding.
    tweensOf(*bar).anchoredY(*rect, below, seconds).onComplete([bar = cb::Ref<cb::GameObject>(bar)] {
        if (bar) bar->SetActive(false);
    });
}

void play(cb::AudioSource* s) {
    if (s) s->Play();
}
void stop(cb::AudioSource* s) {
    if (s) s->Stop();
}
void show(cb::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void enable(cb::Component* c, bool on) {
    if (c) c->setEnabled(on);
}

bool bindingsPresent(const cb::Component& station) {
    const std::vector<std::string> missing = cb::bindingsMissing(station);
    for (const std::string& field : missing)
        cb::log::error(std::string(station.typeName()) + " on " + station.gameObject().path() + ": " + field +
                       " is not bound");
    return missing.empty();
}

}  // namespace game

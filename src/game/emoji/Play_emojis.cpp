/*
 * Runs one endless routine that drops all the emojis to kBelow and hides them, then raises a
 * randomly picked one to 0. Start launches the first run and sets started_, so OnEnable launches
 * one only on later activations.
 */
#include "game/emoji/Play_emojis.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

void Play_emojis::hideAll() {
    for (cb::GameObject* e : emoji)
        if (e) {
            e->SetActive(false);
            e->transform().setLocalPosition({0, kBelow, 0});
        }
}

void Play_emojis::Start() {
    for (cb::GameObject* e : emoji)
        if (e) e->transform().setLocalPosition({0, kBelow, 0});
    started_ = true;
    if (emoji.empty()) {
        cb::log::warning("Play_emojis on " + gameObject().path() + ": no emojis to show");
        return;
    }
    StartRoutine(LoadAnimation());
}

// Hiding the carousel stops its routine; showing it again carries on.
void Play_emojis::OnEnable() {
    if (started_ && !emoji.empty()) StartRoutine(LoadAnimation());
}

cb::Routine Play_emojis::LoadAnimation() {
    for (;;) {
        // Each pick ignores the last one, so the same face may come up twice running. Both callers
        // check that the list is not empty first.
        const int a = world().random().range(static_cast<int>(emoji.size()));
        hideAll();
        if (cb::GameObject* e = emoji[static_cast<size_t>(a)]) {
            Tw().localMoveY(e->transform(), 0, kRise);
            e->SetActive(true);
        }
        // The wait counts from the start of the rise: 2.5 s less 1.5 s of movement leaves the face
        // at rest for about 1 s.
        co_await cb::Wait(kEvery);
    }
}

void Play_emojis::describe(cb::TypeBuilder<Play_emojis>& t) {
    t.field("emoji", &Play_emojis::emoji);
}

#include "game/emoji/EmojieHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/emoji/PlayGif.h"
#include "game/station/GameServices.h"

void EmojieHandler::ShowEmojies(EmojiType emojiType, int count) {
    StartRoutine(InstentiateEmojies(emojiType, count));
}

// The key press is latched for the whole frame, which may hold several fixed
// steps or none: take it once, at the first step of its frame, or in Update
// when the frame had no step.
void EmojieHandler::spaceKey() {
    const long long frame = world().clock().frame();
    if (spaceFrame_ == frame || !world().input().keyPressed(cb::Key::Space)) return;
    spaceFrame_ = frame;
    ShowEmojies(type, emojiCount);
}

void EmojieHandler::FixedUpdate() { spaceKey(); }
void EmojieHandler::Update() { spaceKey(); }

cb::Routine EmojieHandler::InstentiateEmojies(EmojiType emojiType, int count) {
    const std::vector<Emoji>* list = nullptr;
    switch (emojiType) {
        case EmojiType::Happy: list = &happyEmojies; break;
        case EmojiType::Sad: list = &sadEmojies; break;
        case EmojiType::Angry: list = &angryEmojies; break;
    }
    // Calm play: a burst is a couple of emojis near the centre.
    const bool calm = world().reducedMotion();
    if (calm) count = std::min(count, kCalmCount);
    const float bounds = calm ? boundsFromCenter * 0.5f : boundsFromCenter;
    if (!list || count <= 0) co_return;
    if (list->empty() || !emojiPlayer || !canvas) {
        cb::log::warning("EmojieHandler on " + gameObject().path() +
                         ": no emojis of that mood, template or canvas to show them on");
        co_return;
    }
    for (int n = 0; n < count; ++n) {
        const Emoji& picked = (*list)[static_cast<size_t>(world().random().range(static_cast<int>(list->size())))];
        // The clone made next copies the template's animator, frames included.
        if (playgif) playgif->sprites = picked.sprites;
        const cb::Vec3 c = centerPoint ? centerPoint->transform().position() : transform().position();
        const float x = c.x + world().random().range(-bounds, bounds);
        const float y = c.y + world().random().range(-bounds, bounds);
        cb::GameObject* clone = Instantiate(emojiPlayer, cb::Vec3{x, y, 0}, &canvas->transform());
        if (clone) {
            clone->transform().setEulerAngles({0, 0, 0});
            clone->SetActive(true);
        }
        co_await cb::Wait(kSpawnGap);
    }
}

void EmojieHandler::describe(cb::TypeBuilder<EmojieHandler>& t) {
    t.addEnum("EmojiType", {{"Happy", 0}, {"Sad", 1}, {"Angry", 2}});
    t.field("sadEmojies", &EmojieHandler::sadEmojies)
        .field("happyEmojies", &EmojieHandler::happyEmojies)
        .field("angryEmojies", &EmojieHandler::angryEmojies)
        .field("centerPoint", &EmojieHandler::centerPoint)
        .field("boundsFromCenter", &EmojieHandler::boundsFromCenter)
        .field("canvas", &EmojieHandler::canvas)
        .field("emojiPlayer", &EmojieHandler::emojiPlayer)
        .field("playgif", &EmojieHandler::playgif)
        .field("emojiCount", &EmojieHandler::emojiCount)
        // A component entry's "type" key names the component, so scene files set
        // the mood as "emojiType"; prefab overrides may use either name.
        .enumField("emojiType", &EmojieHandler::type, "EmojiType")
        .enumField("type", &EmojieHandler::type, "EmojiType")
        .method("ShowEmojies", static_cast<void (EmojieHandler::*)()>(&EmojieHandler::ShowEmojies))
        .method("ShowHappy", &EmojieHandler::ShowHappy)
        .method("ShowSad", &EmojieHandler::ShowSad)
        .method("ShowAngry", &EmojieHandler::ShowAngry);
}

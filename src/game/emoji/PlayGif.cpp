/*
 * One routine carries a face through its life: grow to full size, step through the sprites, shrink
 * unless looping, then be destroyed or start over. OnEnable and OnCheckLoadGif both enter through
 * startRun, which keeps run_ as the handle of the current run. The frame index i and the flag
 * isPlaying outlive a run, so what a new run does depends on the values the last one left.
 */
#include "game/emoji/PlayGif.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

// i is not reset here, so enabling begins at the frame the field holds, unlike OnCheckLoadGif.
void PlayGif::OnEnable() { startRun(); }

void PlayGif::OnCheckLoadGif() {
    i = 0;
    startRun();
}

// One run at a time: a restart replaces the run in progress instead of racing it.
void PlayGif::startRun() {
    StopRoutine(run_);
    run_ = StartRoutine(playGif());
}

cb::Transform& PlayGif::scaled() const { return rectTransform ? rectTransform->transform() : transform(); }

void PlayGif::show(int frame) {
    // With an empty list the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (!image || sprites.empty()) return;
    // A finished animator shown again keeps its last frame rather than reading past the list.
    image->sprite = sprites[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(sprites.size()) - 1))];
}

void PlayGif::OnTriggerEnter2D(cb::GameObject&) {
    cb::log::debug("override");
    // playGif clears canDelete once growth ends, so after that a touch no longer removes the face.
    if (canDelete) Destroy(&gameObject());
}

cb::Routine PlayGif::playGif() {
    show(i);

    // Whole seconds: 1 at a pace of 1, a next-frame wait from 2 on.
    if (scalingSpeed <= 0)
        cb::log::warning("PlayGif on " + gameObject().path() + ": scalingSpeed must be at least 1; growing at 1");
    const int growWait = 1 / std::max(1, scalingSpeed);
    // Only x is tested, and the last step may pass the limit: from 0.5 with a limit of 0.75 it
    // takes three steps and ends near 0.8.
    while (scaled().localScale().x < maxTargetScale) {
        co_await cb::Wait(growWait);
        const cb::Vec3 s = scaled().localScale();
        scaled().setLocalScale({s.x + 0.1f, s.y + 0.1f, 1});
    }
    canDelete = false;

    if (animationSpeed <= 0 && isPlaying && sprites.size() > 1)
        cb::log::warning("PlayGif on " + gameObject().path() + ": animationSpeed must be above 0; playing at 1");
    // Frames per second turned into seconds per frame: 4 gives 0.25.
    const double frameWait = animationSpeed > 0 ? 1.0 / animationSpeed : 1.0;
    while (isPlaying) {
        co_await cb::Wait(frameWait);
        ++i;
        if (i < static_cast<int>(sprites.size())) show(i);
        else isPlaying = false;
    }

    if (!isLoop) {
        // One step per frame: from 2 with a minimum of 0.5, x goes to 1.1 and then 0.2.
        while (scaled().localScale().x > minTargetScale) {
            cb::log::debug("After false");
            co_await cb::Wait(0);
            const cb::Vec3 s = scaled().localScale();
            scaled().setLocalScale({s.x - 0.9f, s.y - 0.9f, 1});
        }
    }

    if (isDelete) {
        Destroy(&gameObject());
    } else if (isLoop) {
        // The finished run left i past the last sprite and isPlaying false; without both resets
        // the next run would skip its frames.
        i = 0;
        isPlaying = true;
        // Already at full size, so the new run goes straight to the frames.
        run_ = StartRoutine(playGif());
    }
}

void PlayGif::describe(cb::TypeBuilder<PlayGif>& t) {
    t.field("rectTransform", &PlayGif::rectTransform)
        .field("sprites", &PlayGif::sprites)
        .field("image", &PlayGif::image)
        .field("scalingSpeed", &PlayGif::scalingSpeed)
        .field("animationSpeed", &PlayGif::animationSpeed)
        .field("maxTargetScale", &PlayGif::maxTargetScale)
        .field("minTargetScale", &PlayGif::minTargetScale)
        .field("isDelete", &PlayGif::isDelete)
        .field("isLoop", &PlayGif::isLoop)
        .field("i", &PlayGif::i)
        .field("isPlaying", &PlayGif::isPlaying)
        .field("canDelete", &PlayGif::canDelete)
        .method("OnCheckLoadGif", &PlayGif::OnCheckLoadGif);
}

/*
 * Steps through a list of sprites by elapsed time and writes the current one into the object's
 * renderer. Time gathers in time_ and is spent in whole frame steps, so the remainder carries over
 * between updates. An empty list or a frame rate of zero or less leaves the sprite alone.
 */
#include "engine/render/FrameAnimator.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Registry.h"

namespace cb {

void FrameAnimator::OnEnable() { apply(); }

void FrameAnimator::AnimationUpdate(float dt) {
    const int n = static_cast<int>(frames.size());
    if (n == 0 || frameRate <= 0) return;
    if (frame_ >= n) frame_ = n - 1;
    time_ += dt;
    const float step = 1.0f / frameRate;
    const int before = frame_;
    // A long update may cross several frames: at 12 per second, 0.2 s advances two and keeps about
    // 0.033 s. The sprite is written once, after the loop.
    while (time_ >= step) {
        time_ -= step;
        if (frame_ + 1 < n) {
            ++frame_;
        } else if (loop) {
            frame_ = 0;
        } else {
            time_ = 0;  // holds the last frame
            break;
        }
    }
    if (frame_ != before) apply();
}

void FrameAnimator::setFrame(int f) {
    const int n = static_cast<int>(frames.size());
    frame_ = n == 0 ? 0 : std::clamp(f, 0, n - 1);
    // The chosen frame gets its full duration.
    time_ = 0;
    apply();
}

void FrameAnimator::apply() {
    if (frames.empty()) return;
    // Clamped again because frames is public and may have shrunk since frame_ was set.
    const Sprite* s = frames[static_cast<size_t>(std::clamp(frame_, 0, static_cast<int>(frames.size()) - 1))];
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sprite = s;
    else if (auto* img = gameObject().GetComponent<Image>()) img->sprite = s;
}

std::string FrameAnimator::currentSpriteName() const {
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) return r->spriteName();
    if (auto* img = gameObject().GetComponent<Image>()) return img->spriteName();
    return {};
}

void FrameAnimator::describe(TypeBuilder<FrameAnimator>& t) {
    t.field("frames", &FrameAnimator::frames)
        .field("frameRate", &FrameAnimator::frameRate)
        .field("loop", &FrameAnimator::loop)
        .method("setFrame", &FrameAnimator::setFrame);
}

}  // namespace cb

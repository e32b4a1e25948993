#pragma once
// Frame animator: swaps the sprite of the SpriteRenderer (or UI Image) on its
// object through `frames` while enabled; disabling it pauses on the current
// frame (the sprite stays). The current sprite's name is readable.
#include <string>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/scene/Component.h"

namespace cb {

class FrameAnimator : public Component {
public:
    static void describe(TypeBuilder<FrameAnimator>& t);

    std::vector<const Sprite*> frames;
    float frameRate = 12;  // frames per second
    bool loop = true;

    void OnEnable() override;
    void AnimationUpdate(float dt) override;

    int frame() const { return frame_; }
    void setFrame(int f);
    bool finished() const { return !loop && frame_ >= static_cast<int>(frames.size()) - 1; }
    /// Name of the sprite now shown by the object's renderer.
    std::string currentSpriteName() const;

private:
    void apply();
    int frame_ = 0;
    float time_ = 0;
};

}  // namespace cb

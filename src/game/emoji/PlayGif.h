#pragma once
// The frame animator on every emoji: grows it, plays its frames, then shrinks
// and destroys it, or replays the frames without end. It starts each time its
// object becomes active.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"

class PlayGif : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<PlayGif>& t);

    cb::RectTransform* rectTransform = nullptr;  // its scale is animated (own object when unset)
    std::vector<const cb::Sprite*> sprites;
    cb::Image* image = nullptr;
    /// Growth pace: a 0.1 step every whole 1 / scalingSpeed seconds (every frame from 2 on).
    int scalingSpeed = 0;
    float animationSpeed = 0;  // frames per second
    float maxTargetScale = 0;
    float minTargetScale = 0;
    bool isDelete = false;
    bool isLoop = false;
    int i = 0;
    bool isPlaying = true;
    /// While set, a trigger contact destroys the emoji; cleared when it has grown.
    bool canDelete = false;

    void OnEnable() override;
    void OnTriggerEnter2D(cb::GameObject& other) override;
    /// Plays the frames again from the first.
    void OnCheckLoadGif();

private:
    cb::Routine playGif();
    void show(int frame);
    cb::Transform& scaled() const;
    void startRun();
    cb::RoutineId run_ = 0;
};

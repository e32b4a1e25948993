#pragma once
// A soft ring that opens under the finger at every press, on every scene:
// the child sees at once that the glass heard the touch, also where nothing
// else answers. It sits on the kept overlay canvas and never takes a press.
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class TouchRing : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<TouchRing>& t);

    cb::Image* Ring = nullptr;  // the ring's picture, a child of a screen canvas
    float Grow = 0.35f;         // seconds to open and fade
    float StartScale = 0.35f;

    void Awake() override;
    void Update() override;
};

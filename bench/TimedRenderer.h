#pragma once
// A renderer in front of the real one that times each frame's render step, so
// a frame's cost splits into update and render.
#include <chrono>

#include "engine/render/internal/SdlRenderer.h"

namespace bench {

class TimedRenderer : public cb::FrameRenderer {
public:
    explicit TimedRenderer(cb::FrameRenderer& inner) : inner_(inner) {}
    void render(cb::World& w) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.render(w);
        lastUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    double lastUs = 0;

private:
    cb::FrameRenderer& inner_;
};

}  // namespace bench

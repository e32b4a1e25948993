#pragma once
// Raw touch/mouse and key events, queued by the backend (or a test) between
// frames and latched at the start of each frame. Which finger is "the pointer"
// and what it presses is decided by the PointerRouter.
//
// Screen coordinates are pixels with the origin at the bottom-left, y up.
#include <vector>

#include "engine/core/Math.h"

namespace cb {

enum class Key { Space, Escape, Back };

class Input {
public:
    enum class Kind { Down, Move, Up };
    struct FingerEvent {
        Kind kind;
        int finger;
        Vec2 screen;
    };

    // Backend side -----------------------------------------------------------
    void fingerDown(int finger, Vec2 screen) { queued_.push_back({Kind::Down, finger, screen}); }
    void fingerMove(int finger, Vec2 screen) { queued_.push_back({Kind::Move, finger, screen}); }
    void fingerUp(int finger, Vec2 screen) { queued_.push_back({Kind::Up, finger, screen}); }
    void keyDown(Key k) { queuedKeys_.push_back(k); }

    // Frame side -------------------------------------------------------------
    /// Step 1: this frame's events are the ones queued since the last frame.
    void beginFrame();
    const std::vector<FingerEvent>& events() const { return events_; }

    // Polling, valid from step 3 of the frame on (set by the router) ----------
    bool pointerDown() const { return down_; }  // pressed this frame
    bool pointerHeld() const { return held_; }
    bool pointerUp() const { return up_; }      // released this frame
    Vec2 pointerScreen() const { return screen_; }
    bool keyPressed(Key k) const;

private:
    friend class PointerRouter;
    std::vector<FingerEvent> queued_, events_;
    std::vector<Key> queuedKeys_, keys_;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 screen_{};
};

}  // namespace cb

/*
 * Latches the input queued between frames and clears the press and release flags, while the held
 * state carries over.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace cb {

void Input::beginFrame() {
    events_.swap(queued_);
    queued_.clear();
    keys_.swap(queuedKeys_);
    queuedKeys_.clear();
    down_ = up_ = false;
}

bool Input::keyPressed(Key k) const { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

}  // namespace cb

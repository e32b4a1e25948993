/*
 * Hands an action to the gate's show callback, wrapped so that it runs when the callback calls
 * pass.
 */
#include "engine/services/LinkGate.h"

#include "engine/core/Log.h"

namespace cb {

bool LinkGate::guard(std::function<void()> action) {
    if (!action) return false;
    if (passing_) {
        action();
        return true;
    }
    if (!show_) {
        log::warning("a link out was asked for and there is no grown-ups' gate: nothing opens");
        return false;
    }
    show_([this, action = std::move(action)] {
        // Set only while the action runs, so a later guard() asks again.
        passing_ = true;
        action();
        passing_ = false;
    });
    return true;
}

}  // namespace cb

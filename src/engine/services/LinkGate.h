#pragma once
// What stands between the child and anything that leaves the game. The game
// gives it a way to show its grown-ups' gate; guard() runs an action (open a
// page) only once the gate is passed.
//
//   LinkGate gate;
//   gate.setShow([](std::function<void()> pass) { showGrownUpsGate(std::move(pass)); });
//   gate.guard([&] { opener.open(url); });
//
// An action guarded again from inside a passed action (an ad layer's privacy
// page that opens its address through the gated opener) runs at once: the
// grown-up has just said yes to it. Without a way to show the gate nothing runs.
#include <functional>

namespace cb {

class LinkGate {
public:
    using Show = std::function<void(std::function<void()> pass)>;
    void setShow(Show show) { show_ = std::move(show); }
    bool canShow() const { return static_cast<bool>(show_); }
    /// False when there is no gate to ask (the action is dropped).
    bool guard(std::function<void()> action);

private:
    Show show_;
    bool passing_ = false;
};

}  // namespace cb

#pragma once
// Step sequences as C++20 coroutines. A station writes its step table as
//
//   Routine EggWorking() {
//       knock();                 // step 1
//       co_await Wait(0.61f);    // resumes on the first frame at or after 0.61 s
//       crack();                 // step 2
//       co_await NextFrame();
//   }
//
// and starts it with StartRoutine(EggWorking()). The frame stays alive only
// while the scheduler holds it; stopping a routine destroys the coroutine frame
// (its locals are released), so a routine stopped mid-wait leaks nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace cb {

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        // What the routine waits for; filled in by the awaitables.
        enum class WaitKind { None, Seconds, Frame, Until };
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

/// Waits `seconds` of scaled game time; a zero or negative wait lasts until the next frame.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::WaitKind::Frame; }
    void await_resume() const noexcept {}
};

/// Waits until `pred` is true, checked once a frame (from the next frame on).
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = Routine::promise_type::WaitKind::Until;
        h.promise().until = std::move(pred);
    }
    void await_resume() const noexcept {}
};

}  // namespace cb

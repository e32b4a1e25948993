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
//
// A routine awaits another the way it awaits a wait:
//
//   co_await tool_.scoop(*Knife, CreamKnife);   // the scoop owns its 1.4 s
//   co_await WaitForRoutine(other.StartRoutine(other.Dance()));
//
// An awaited Routine value runs inside the awaiting one: its first step at
// once, its waits as if written inline (so it ends on the same frame), and it
// stops with the awaiting routine. WaitForRoutine waits for a routine that
// the scheduler runs on its own (another object's); if that one is stopped,
// or its object deactivated or destroyed, the awaiting routine stops too.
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
        enum class WaitKind { None, Seconds, Frame, Until, Routine };
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;
        RoutineId awaited = 0;
        // The routine this one awaits, and the one awaiting it.
        std::coroutine_handle<promise_type> child, parent;

        // The end only stops: the scheduler (or the awaiting routine's
        // await, when it ends in its first step) goes on with the awaiting
        // routine. Handing control over from here would need tail calls,
        // which not every target has.
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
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

    /// The routine that runs now: the innermost one awaited from `h`.
    static Handle innermost(Handle h) {
        while (h && h.promise().child) h = h.promise().child;
        return h;
    }

    // co_await on a Routine: the awaiting frame owns it (and so destroys it
    // when stopped); it starts at once and the awaiting routine goes on, in
    // the same step, when it ends.
    struct Awaiter {
        Handle child;
        ~Awaiter() {
            if (child) child.destroy();
        }
        Awaiter(Handle h) : child(h) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle awaiting) noexcept {
            awaiting.promise().child = child;
            child.promise().parent = awaiting;
            child.resume();
            if (!child.done()) return true;  // it waits; the scheduler resumes it as the innermost
            awaiting.promise().child = {};
            return false;  // ended in its first step: go straight on
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    friend Awaiter operator co_await(Routine&& r) { return Awaiter(r.release()); }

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

/// Waits until the routine `id`, run by the scheduler on its own, has ended;
/// goes on at once for 0 (a routine that ended in its first step, or was
/// refused). Should that routine be stopped rather than end, this one stops too.
struct WaitForRoutine {
    RoutineId id;
    explicit WaitForRoutine(RoutineId r) : id(r) {}
    bool await_ready() const noexcept { return id == 0; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::promise_type::WaitKind::Routine;
        h.promise().awaited = id;
    }
    void await_resume() const noexcept {}
};

}  // namespace cb

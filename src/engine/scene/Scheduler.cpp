/*
 * Drives coroutines and delayed method calls by checking the clock once per update. A new routine
 * takes its first step at once through resume; update later tests what each routine waits for and
 * sends the ready ones through the same resume, which notes the next wait or frees the coroutine.
 * A step may start or stop routines and schedule calls, so update goes by index, resume looks its
 * entry up again afterwards, and ended entries are only marked until update sweeps them.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace cb {

namespace {
// Accumulated frame times carry rounding; without this a 0.5 s wait at 50 Hz
// could slip one frame late.
constexpr double kTimeEpsilon = 1e-6;

// Searches from the newest entry back and gives null for an unknown id. The pointer is good only
// until the list grows or is swept.
template <class Entries>
auto findIn(Entries& entries, RoutineId id) -> decltype(&entries.front()) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}
}  // namespace

Scheduler::~Scheduler() { clear(); }

RoutineId Scheduler::start(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return 0;
    const RoutineId id = nextId_++;
    // The entry goes in before the first step, since resume finds it by id and the step may
    // already stop it.
    entries_.push_back(Entry{id, h, &owner, owner.liveness(), &owner.gameObject(), 0, clock_.frame(), false});
    resume(id);
    return isRunning(id) ? id : 0;
}

Scheduler::Entry* Scheduler::find(RoutineId id) { return findIn(entries_, id); }
const Scheduler::Entry* Scheduler::find(RoutineId id) const { return findIn(entries_, id); }

void Scheduler::resume(RoutineId id) {
    // The handle is copied because the step may start routines and move the entries.
    Routine::Handle h = find(id)->h;
    Routine::Handle now = Routine::innermost(h);
    now.promise().wait = Routine::promise_type::WaitKind::None;
    // While the id is on this stack, stop only marks the routine and leaves its coroutine alive.
    stack_.push_back(id);
    now.resume();
    // A routine that ends hands on to the one awaiting it, in the same step.
    while (now.done() && now.promise().parent) {
        Routine::Handle up = now.promise().parent;
        up.promise().child = {};
        now = up;
        now.resume();
    }
    stack_.pop_back();
    Entry* e = find(id);
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            log::error(std::string("routine failed: ") + ex.what());
        } catch (...) {
            log::error("routine failed");
        }
        e->stopped = true;
    }
    // A routine stopped during its own last step does not count as finished, so those awaiting it
    // are stopped too.
    if (h.done() && !e->stopped) {
        e->finished = true;
        e->stopped = true;
    }
    if (e->stopped) {
        h.destroy();
        e->h = {};
        if (!e->finished) stopAwaiting(id);
        return;
    }
    // Waits of an awaited routine count like its own: from this frame.
    auto& p = Routine::innermost(h).promise();
    e->startFrame = clock_.frame();
    // A 0.5 s wait reached at time 2.0 is due at 2.5.
    e->resumeAt = p.wait == Routine::promise_type::WaitKind::Seconds ? clock_.time() + p.seconds : 0;
}

void Scheduler::stop(RoutineId id) {
    Entry* e = find(id);
    if (!e || e->stopped) return;
    // Marked before the waiters are stopped, so routines that await each other cannot recurse
    // without end.
    e->stopped = true;
    // A routine that is executing right now is destroyed when it suspends.
    if (std::find(stack_.begin(), stack_.end(), id) == stack_.end() && e->h) {
        e->h.destroy();
        e->h = {};
    }
    stopAwaiting(id);
}

// Works up the chain: if A awaits B and B awaits C, stopping C stops B, whose stop then stops A.
void Scheduler::stopAwaiting(RoutineId id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || !e.h) continue;
        const auto& p = Routine::innermost(e.h).promise();
        if (p.wait == Routine::promise_type::WaitKind::Routine && p.awaited == id) stop(e.id);
    }
}

void Scheduler::stopAll(const Component& owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner && !entries_[i].stopped) stop(entries_[i].id);
}

void Scheduler::stopAllOn(const GameObject& obj) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].object == &obj && !entries_[i].stopped) stop(entries_[i].id);
}

bool Scheduler::isRunning(RoutineId id) const {
    const Entry* e = find(id);
    return e && !e->stopped;
}

int Scheduler::routineCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void Scheduler::invoke(Component& owner, std::string method, double delay, double repeat) {
    delayed_.push_back(Delayed{&owner, owner.liveness(), std::move(method), clock_.time() + std::max(0.0, delay),
                               repeat, clock_.frame(), false});
}

// An empty name matches all of the owner's calls. They are only marked, so a called method may
// cancel its own repeats.
void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
    for (auto& d : delayed_)
        if (d.owner == &owner && (method.empty() || d.method == method)) d.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
    for (auto& d : delayed_)
        if (!d.cancelled && d.ownerLife->alive && d.owner == &owner && (method.empty() || d.method == method))
            return true;
    return false;
}

void Scheduler::update() {
    const long long frame = clock_.frame();
    const double now = clock_.time();
    // Routines started during this pass lie beyond n and are not visited until the next update.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (!e.ownerLife->alive) {
            stop(e.id);
            continue;
        }
        if (frame <= e.startFrame) continue;
        auto& p = Routine::innermost(e.h).promise();
        if (p.wait == Routine::promise_type::WaitKind::Seconds && now + kTimeEpsilon < e.resumeAt) continue;
        if (p.wait == Routine::promise_type::WaitKind::Until && p.until && !p.until()) continue;
        // A finished routine no longer runs, so its waiter goes on here.
        if (p.wait == Routine::promise_type::WaitKind::Routine && isRunning(p.awaited)) continue;
        resume(e.id);
    }

    const size_t nd = delayed_.size();
    for (size_t i = 0; i < nd; ++i) {
        if (delayed_[i].cancelled) continue;
        if (!delayed_[i].ownerLife->alive) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (frame <= delayed_[i].frame || now + kTimeEpsilon < delayed_[i].due) continue;
        // Copy what the call needs: it may schedule more calls and move the vector.
        Component* owner = delayed_[i].owner;
        std::string method = delayed_[i].method;
        if (delayed_[i].repeat > 0) {
            // Counted from the due time, not from now, so lateness does not add up: due at 1.0 and
            // repeating every 0.5, a call made at 1.02 is next due at 1.5.
            delayed_[i].due += delayed_[i].repeat;
        } else {
            // Cancelled before the call, so the method no longer sees itself as pending and may
            // schedule itself afresh.
            delayed_[i].cancelled = true;
        }
        if (!Registry::callMethod(*owner, method))
            log::error("delayed call: no method \"" + method + "\" on " + owner->gameObject().path());
    }

    // Skipped when a routine is executing, because resume still needs its entry after the step.
    if (stack_.empty()) {
        std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
        std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
    }
}

// Ids are not restarted, so one kept from before cannot match a later routine.
void Scheduler::clear() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
    delayed_.clear();
}

}  // namespace cb

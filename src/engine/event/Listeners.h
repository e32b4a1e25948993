#pragma once
// Run-time listeners of an event, each tied to the life of its owner the way
// tweens and delayed calls are:
//
//   id = list.add(*this, [this](float f) { onProgress(f); });
//   list.invoke(0.5f);   // skips (and drops) listeners whose owner is gone
//   list.remove(id);
//
// While invoke runs, a listener may add or remove listeners (itself too):
// removals only mark the entry and are swept once the outermost invoke ends,
// and listeners added meanwhile are first called at the next invoke. Nothing
// is copied per call. The list itself may be destroyed by a listener (its
// owner freed by a scene load): invoke notices and stops.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event/ReentryGuard.h"
#include "engine/scene/Object.h"

namespace cb {

template <class... Args>
class Listeners {
public:
    using Id = int;
    using Fn = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    // Moved only when no invoke is under way (scene loading, copying templates).
    Listeners(Listeners&& o) noexcept : entries_(std::move(o.entries_)), next_(o.next_) {}
    Listeners& operator=(Listeners&& o) noexcept {
        entries_ = std::move(o.entries_);
        added_.clear();
        next_ = o.next_;
        return *this;
    }

    /// Adds a listener that is called while `owner` lives and dropped after.
    Id add(const Object& owner, Fn fn) { return push(owner.liveness(), std::move(fn)); }
    /// Adds a listener with no owner: it lives as long as the list (or until removed).
    Id add(Fn fn) { return push(nullptr, std::move(fn)); }
    /// Removes one listener; unknown ids (and 0) are ignored.
    void remove(Id id) {
        if (id == 0) return;
        for (Entry& e : entries_)
            if (e.id == id && !e.removed) return removeEntry(e);
        std::erase_if(added_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() {
        if (guard_.active()) markAll();
        else entries_.clear();
    }
    /// Listeners that would be called now.
    int count() const {
        int n = 0;
        for (const Entry& e : entries_) n += e.live() ? 1 : 0;
        return n + static_cast<int>(added_.size());
    }

    /// Calls the listeners in the order they were added. False when one of
    /// them destroyed this list: the caller must not touch its owner then.
    bool invoke(Args... args) {
        ReentryGuard::Scope scope(guard_);
        const size_t n = entries_.size();
        for (size_t k = 0; k < n; ++k) {
            Entry& e = entries_[k];
            if (e.removed) continue;
            if (!e.live()) {
                removeEntry(e);
                continue;
            }
            // Called in place: listeners added meanwhile wait in added_, so the
            // vector never moves under the function that is running.
            e.fn(args...);
            if (scope.gone()) return false;
        }
        if (scope.outermost()) settle();
        return true;
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Liveness> owner;  // null: no owner
        Fn fn;
        bool removed = false;
        bool live() const { return !removed && (!owner || owner->alive); }
    };

    Id push(std::shared_ptr<Liveness> owner, Fn fn) {
        const Id id = next_++;
        Entry e{id, std::move(owner), std::move(fn)};
        if (guard_.active()) {
            added_.push_back(std::move(e));
        } else {
            dropRemoved();
            entries_.push_back(std::move(e));
        }
        return id;
    }
    void removeEntry(Entry& e) {
        if (guard_.active()) {
            // It may be the one running: its function must outlive the call.
            e.removed = true;
            sweep_ = true;
        } else {
            std::erase_if(entries_, [&](const Entry& x) { return &x == &e; });
        }
    }
    void markAll() {
        for (Entry& e : entries_) e.removed = true;
        added_.clear();
        sweep_ = true;
    }
    void dropRemoved() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live(); });
    }
    void settle() {
        if (sweep_) {
            dropRemoved();
            sweep_ = false;
        }
        for (Entry& e : added_) entries_.push_back(std::move(e));
        added_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // added while invoking
    ReentryGuard guard_;
    Id next_ = 1;
    bool sweep_ = false;
};

}  // namespace cb

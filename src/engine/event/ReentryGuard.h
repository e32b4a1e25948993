#pragma once
// Lets a member function that calls out (events, listeners) tell whether its
// object was destroyed by one of those calls, without allocating:
//
//   ReentryGuard::Scope scope(guard_);
//   for (...) { callOut(); if (scope.gone()) return; }  // touch no member after gone
//
// Scopes nest (an event invoked from its own listener); a copy or move of the
// owner starts with no scope open.
namespace cb {

class ReentryGuard {
public:
    class Scope {
    public:
        explicit Scope(ReentryGuard& g) : guard_(&g), outer_(g.top_) { g.top_ = this; }
        ~Scope() {
            if (!gone_) guard_->top_ = outer_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        /// The guarded object was destroyed during this scope.
        bool gone() const { return gone_; }
        /// No other scope of the same object encloses this one.
        bool outermost() const { return outer_ == nullptr; }

    private:
        friend class ReentryGuard;
        ReentryGuard* guard_;
        Scope* outer_;
        bool gone_ = false;
    };

    ReentryGuard() = default;
    ReentryGuard(const ReentryGuard&) {}
    ReentryGuard& operator=(const ReentryGuard&) { return *this; }
    ~ReentryGuard() {
        for (Scope* s = top_; s; s = s->outer_) s->gone_ = true;
    }
    /// A scope is open: the object is being called out of right now.
    bool active() const { return top_ != nullptr; }

private:
    Scope* top_ = nullptr;
};

}  // namespace cb

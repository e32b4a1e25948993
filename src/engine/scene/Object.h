#pragma once
// Base of everything a scene owns (objects and components). Each carries a
// shared liveness flag so that handles held elsewhere (tweens, delayed calls,
// event listeners) can tell when their target is gone instead of crashing.
#include <atomic>
#include <cstdint>
#include <memory>

namespace cb {

struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Liveness>()) {}
    virtual ~Object() { markDead(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Liveness>& liveness() const { return life_; }
    bool alive() const { return life_->alive; }
    /// How many objects have died in this process so far. Code that keeps
    /// many raw targets (the tweens) reads their liveness only when this has
    /// moved since it last looked; it never goes back.
    static uint64_t deaths() { return deaths_.load(std::memory_order_relaxed); }
    /// The liveness of death number k (counting from 0), kept for the last
    /// kRecentDeaths deaths and null for older ones. With it, code holding many
    /// targets finds the few that died by address, without reading each flag.
    static const Liveness* recentDeath(uint64_t k) {
        const uint64_t n = deaths();
        return k < n && n - k <= kRecentDeaths ? recent_[k % kRecentDeaths] : nullptr;
    }
    static constexpr uint64_t kRecentDeaths = 16;

protected:
    /// Called when the object is really destroyed (end of frame), before its memory goes.
    void markDead() {
        if (!life_->alive) return;
        life_->alive = false;
        // Objects live and die on the main thread (the flag above is plain too).
        recent_[deaths_.load(std::memory_order_relaxed) % kRecentDeaths] = life_.get();
        deaths_.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::shared_ptr<Liveness> life_;
    static inline std::atomic<uint64_t> deaths_{0};
    static inline const Liveness* recent_[kRecentDeaths] = {};
};

/// A handle that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p), life_(p ? p->liveness() : nullptr) {}  // NOLINT: implicit on purpose
    T* get() const { return life_ && life_->alive ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace cb

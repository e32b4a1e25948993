#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace cb {

enum class TweenManager::Prop : uint8_t {
    LocalPos, WorldPos, LocalAxis, WorldAxis, LocalJump, WorldJump, LocalRot, WorldRot,
    Scale, ScaleAxis, Color, Alpha, Fill, Anchored, AnchoredAxis, Float,
};

enum class TweenManager::Phase : uint8_t { Free, Waiting, Running, Dead };

namespace {

constexpr uint8_t kPaused = 1;
constexpr uint8_t kHasFrom = 2;
constexpr uint8_t kSpeedBased = 4;
constexpr uint8_t kKillWhenInactive = 8;

// How the update steps a tween: off the fast path, through the local
// transform step, or the commonest case of all written out.
constexpr uint8_t kLaneNone = 0;
constexpr uint8_t kLaneTransform = 1;
constexpr uint8_t kLaneMoveOutQuad = 2;

constexpr uint32_t kChunkShift = 10;
constexpr uint32_t kChunkSize = 1u << kChunkShift;
constexpr uint32_t kChunkMask = kChunkSize - 1;

// How many tweens ahead the update fetches hot records, then targets (whose
// address is in the record), and their liveness after many deaths (a small
// block each, anywhere on the heap). Once tweens have come and gone, the
// order list visits the records out of address order too.
constexpr size_t kTargetAhead = 8;
constexpr size_t kSlotAhead = 16;
constexpr size_t kLiveAhead = 32;

#if defined(__GNUC__)
#define CB_HOT_INLINE [[gnu::always_inline]] inline
#define CB_PREFETCH(p) __builtin_prefetch(p)
#else
#define CB_HOT_INLINE inline
#define CB_PREFETCH(p) ((void)(p))
#endif

float get(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 with(Vec3 v, int axis, float x) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
    return v;
}

// One hop of unit height per whole unit of x; continuous across hops, so an
// overshooting easing only adds a small bump instead of a jerk.
float hopArc(float x) {
    const float f = x - std::floor(x);
    return 4 * f * (1 - f);
}

// Unlinked tweens point here, so the update reads every tween's liveness the same way.
const Liveness gAlwaysAlive{};

}  // namespace

// The objects that died since the tweens last looked, as the span of
// addresses their liveness blocks take. Every entry of the order list carries
// its target's block address, so a tween outside the span goes on without a
// look at its block (one death: only its own tweens are inside). Inside, the
// block is read: a new object may have the address now, or lie between two
// dead ones. Past the deaths kept by Object, the span is everything.
class TweenManager::DeathWatch {
public:
    explicit DeathWatch(uint64_t seen) : seen_(seen) {}

    /// Takes in the deaths since the last call; false while there are none.
    bool catchUp() {
        const uint64_t now = Object::deaths();
        for (; seen_ < now; ++seen_) {
            const auto a = reinterpret_cast<uintptr_t>(Object::recentDeath(seen_));
            if (!a) {
                widen(0, UINTPTR_MAX);
                break;
            }
            widen(a, a);
        }
        seen_ = now;
        return any_;
    }
    uint64_t seen() const { return seen_; }
    /// The span is wide enough that reading the blocks is the common case.
    bool wide() const { return any_ && span_ > kWide; }
    bool inside(const Liveness* l) const { return reinterpret_cast<uintptr_t>(l) - low_ <= span_; }

private:
    static constexpr uintptr_t kWide = 1 << 16;
    void widen(uintptr_t lo, uintptr_t hi) {
        const uintptr_t high = any_ ? std::max(low_ + span_, hi) : hi;
        low_ = any_ ? std::min(low_, lo) : lo;
        span_ = high - low_;
        any_ = true;
    }
    uintptr_t low_ = 0, span_ = 0;
    bool any_ = false;
    uint64_t seen_;
};

namespace {

bool finite(const float* v, int n) {
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

}  // namespace

// What the update touches every frame, in one cache line: 64,000 tweens are
// 4 MB of it, read once a frame. Loop boundaries need nothing else either.
// The target's liveness is not here: it lives in its own heap block, so the
// update reads it (through the order list) only when the target may be one
// of the objects that died since the last update.
struct alignas(64) TweenManager::Slot {
    void* target = nullptr;     // Transform, ColorTweenTarget, FillTweenTarget or AnchoredTweenTarget
    int32_t loops = 1;          // cycles in all, -1 without end
    int32_t cycle = 0;          // 0-based; only its parity is kept for loops without end
    float from[3] = {};
    float to[3] = {};
    float elapsed = 0;          // into the current cycle
    float duration = 0;         // of one cycle; holds the speed until a speed-based tween starts
    float power = 0;            // jump arc height
    uint16_t hops = 0;
    Prop prop = Prop::LocalPos;
    Phase phase = Phase::Free;
    uint8_t flags = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t axis = 0;
    uint8_t dims = 1;
    uint8_t back = 0;           // a yoyo on an odd cycle: runs from the end to the start
    uint8_t lane = kLaneNone;   // the update's fast path, if any: running, not paused, no activity check

    void refresh() {
        const bool plain = phase == Phase::Running && !(flags & (kPaused | kKillWhenInactive));
        const bool local = prop == Prop::LocalPos || prop == Prop::LocalAxis || prop == Prop::LocalJump ||
                           prop == Prop::LocalRot || prop == Prop::Scale || prop == Prop::ScaleAxis;
        lane = !plain || !local                                  ? kLaneNone
               : prop == Prop::LocalPos && ease == Ease::OutQuad ? kLaneMoveOutQuad
                                                                 : kLaneTransform;
    }
};

// The rest: control, ownership, callbacks, and a colour's alpha.
struct TweenManager::Cold {
    std::shared_ptr<Liveness> life;
    const void* key = nullptr;  // the exact target, for per-target control
    const GameObject* owner = nullptr;
    float fromA = 0, toA = 0;
    float delay = 0;
    uint32_t gen = 1;
    std::function<void()> done;
    std::function<float()> get;
    std::function<void(float)> set;
};

struct TweenManager::Chunk {
    Slot slots[kChunkSize];
    Cold cold[kChunkSize];
};

// Every target is alive when its tween is made, so only later deaths count.
TweenManager::TweenManager() : deathsSeen_(Object::deaths()) {
    static_assert(sizeof(Slot) == 64, "the hot record is one cache line");
}
TweenManager::~TweenManager() = default;

TweenManager::Slot& TweenManager::slot(uint32_t i) const { return chunks_[i >> kChunkShift]->slots[i & kChunkMask]; }
TweenManager::Cold& TweenManager::cold(uint32_t i) const { return chunks_[i >> kChunkShift]->cold[i & kChunkMask]; }

bool TweenManager::targetAlive(uint32_t i) const {
    const Liveness* l = cold(i).life.get();
    return !l || l->alive;
}

int TweenManager::capacity() const { return static_cast<int>(chunks_.size() * kChunkSize); }

void TweenManager::grow() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size()) * kChunkSize;
    chunks_.push_back(std::make_unique<Chunk>());
    const size_t cap = base + kChunkSize;
    // Reserved up front so creating, killing and recycling never allocate.
    // order_ can briefly hold stale entries beside new ones during an update.
    free_.reserve(cap);
    order_.reserve(2 * cap);
    for (uint32_t k = kChunkSize; k-- > 0;) free_.push_back(base + k);
}

uint32_t TweenManager::allocate() {
    if (free_.empty()) grow();
    const uint32_t i = free_.back();
    free_.pop_back();
    return i;
}

TweenManager::Slot* TweenManager::resolve(const Tween& t) const {
    if (t.m_ != this || t.index_ >= chunks_.size() * kChunkSize) return nullptr;
    Slot& s = slot(t.index_);
    if (cold(t.index_).gen != t.gen_ || (s.phase != Phase::Waiting && s.phase != Phase::Running)) return nullptr;
    return &s;
}

// Ends a tween: handles go stale at once. The getter and setter stay until the
// slot is recycled, since one of them may be the code that is running now.
void TweenManager::release(uint32_t i) {
    Slot& s = slot(i);
    Cold& c = cold(i);
    s.phase = Phase::Dead;
    s.lane = kLaneNone;
    ++c.gen;
    c.life.reset();
    c.done = nullptr;
    --live_;
}

void TweenManager::recycle(uint32_t i) {
    Cold& c = cold(i);
    c.done = nullptr;
    c.get = nullptr;
    c.set = nullptr;
    slot(i).phase = Phase::Free;
    free_.push_back(i);
}

// Creation -------------------------------------------------------------------

Tween TweenManager::create(Prop prop, void* target, const void* key, const GameObject* owner,
                           const std::shared_ptr<Liveness>& life, const float* to, uint8_t axis,
                           float duration, float power, int hops) {
    int dims = 1;
    switch (prop) {
        case Prop::LocalPos: case Prop::WorldPos: case Prop::LocalJump: case Prop::WorldJump:
        case Prop::LocalRot: case Prop::WorldRot: case Prop::Scale:
            dims = 3;
            break;
        case Prop::Color: dims = 4; break;
        case Prop::Anchored: dims = 2; break;
        default: dims = 1; break;
    }
    if (!finite(to, dims) || !std::isfinite(power)) {
        log::warning("tween: end value is not a finite number; tween refused");
        return {};
    }
    if (life && !life->alive) {
        log::warning("tween: target is already destroyed; tween refused");
        return {};
    }
    if (!std::isfinite(duration) || duration < 0) {
        log::warning("tween: duration must be a finite number of seconds, 0 or more; using 0");
        duration = 0;
    }
    if (hops < 0) {
        log::warning("tween: a jump needs 0 or more hops; using 0");
        hops = 0;
    }
    const uint32_t i = allocate();
    Slot& s = slot(i);
    Cold& c = cold(i);
    s = Slot{};
    for (int k = 0; k < std::min(dims, 3); ++k) s.to[k] = to[k];
    s.target = target;
    s.duration = duration;
    s.power = power;
    s.hops = static_cast<uint16_t>(std::min(hops, 65535));
    s.prop = prop;
    s.axis = axis;
    s.ease = defaultEase_;
    s.phase = Phase::Waiting;
    s.dims = static_cast<uint8_t>(dims);
    c.life = life;
    c.key = key;
    c.owner = owner;
    c.fromA = 0;
    c.toA = dims == 4 ? to[3] : 0;
    c.delay = 0;
    order_.push_back({&s, life ? life.get() : &gAlwaysAlive, i});
    ++live_;
    return Tween(this, i, c.gen);
}

Tween TweenManager::transformTween(Transform& t, Prop prop, const float* to, uint8_t axis, float duration,
                                   float power, int hops) {
    GameObject& go = t.gameObject();
    return create(prop, &t, &t, &go, go.liveness(), to, axis, duration, power, hops);
}

Tween TweenManager::componentTween(Component& c, void* target, Prop prop, const float* to, uint8_t axis,
                                   float duration) {
    return create(prop, target, &c, &c.gameObject(), c.liveness(), to, axis, duration);
}

Tween TweenManager::move(Transform& t, Vec3 w, float d) {
    const float v[3] = {w.x, w.y, w.z};
    return transformTween(t, Prop::WorldPos, v, 0, d);
}
Tween TweenManager::moveX(Transform& t, float x, float d) { return transformTween(t, Prop::WorldAxis, &x, 0, d); }
Tween TweenManager::moveY(Transform& t, float y, float d) { return transformTween(t, Prop::WorldAxis, &y, 1, d); }
Tween TweenManager::moveZ(Transform& t, float z, float d) { return transformTween(t, Prop::WorldAxis, &z, 2, d); }
Tween TweenManager::localMove(Transform& t, Vec3 l, float d) {
    const float v[3] = {l.x, l.y, l.z};
    return transformTween(t, Prop::LocalPos, v, 0, d);
}
Tween TweenManager::localMoveX(Transform& t, float x, float d) { return transformTween(t, Prop::LocalAxis, &x, 0, d); }
Tween TweenManager::localMoveY(Transform& t, float y, float d) { return transformTween(t, Prop::LocalAxis, &y, 1, d); }
Tween TweenManager::localMoveZ(Transform& t, float z, float d) { return transformTween(t, Prop::LocalAxis, &z, 2, d); }
Tween TweenManager::jump(Transform& t, Vec3 w, float power, int hops, float d) {
    const float v[3] = {w.x, w.y, w.z};
    return transformTween(t, Prop::WorldJump, v, 0, d, power, hops);
}
Tween TweenManager::jumpLocal(Transform& t, Vec3 l, float power, int hops, float d) {
    const float v[3] = {l.x, l.y, l.z};
    return transformTween(t, Prop::LocalJump, v, 0, d, power, hops);
}
Tween TweenManager::rotate(Transform& t, Vec3 e, float d) {
    const float v[3] = {e.x, e.y, e.z};
    return transformTween(t, Prop::WorldRot, v, 0, d);
}
Tween TweenManager::rotateLocal(Transform& t, Vec3 e, float d) {
    const float v[3] = {e.x, e.y, e.z};
    return transformTween(t, Prop::LocalRot, v, 0, d);
}
Tween TweenManager::scale(Transform& t, float s, float d) {
    const float v[3] = {s, s, s};
    return transformTween(t, Prop::Scale, v, 0, d);
}
Tween TweenManager::scale(Transform& t, Vec3 s, float d) {
    const float v[3] = {s.x, s.y, s.z};
    return transformTween(t, Prop::Scale, v, 0, d);
}
Tween TweenManager::scaleX(Transform& t, float s, float d) { return transformTween(t, Prop::ScaleAxis, &s, 0, d); }
Tween TweenManager::scaleY(Transform& t, float s, float d) { return transformTween(t, Prop::ScaleAxis, &s, 1, d); }
Tween TweenManager::scaleZ(Transform& t, float s, float d) { return transformTween(t, Prop::ScaleAxis, &s, 2, d); }

Tween TweenManager::fade(Component& c, ColorTweenTarget& target, float alpha, float d) {
    return componentTween(c, &target, Prop::Alpha, &alpha, 0, d);
}
Tween TweenManager::color(Component& c, ColorTweenTarget& target, Color to, float d) {
    const float v[4] = {to.r, to.g, to.b, to.a};
    return componentTween(c, &target, Prop::Color, v, 0, d);
}
Tween TweenManager::fill(Component& c, FillTweenTarget& target, float amount, float d) {
    return componentTween(c, &target, Prop::Fill, &amount, 0, d);
}
Tween TweenManager::anchored(Component& c, AnchoredTweenTarget& target, Vec2 to, float d) {
    const float v[2] = {to.x, to.y};
    return componentTween(c, &target, Prop::Anchored, v, 0, d);
}
Tween TweenManager::anchoredX(Component& c, AnchoredTweenTarget& target, float x, float d) {
    return componentTween(c, &target, Prop::AnchoredAxis, &x, 0, d);
}
Tween TweenManager::anchoredY(Component& c, AnchoredTweenTarget& target, float y, float d) {
    return componentTween(c, &target, Prop::AnchoredAxis, &y, 1, d);
}

Tween TweenManager::floatTween(const GameObject* owner, const void* key, const std::shared_ptr<Liveness>* life,
                               std::function<float()> get, std::function<void(float)> set, float end,
                               float duration) {
    if (!get || !set) {
        log::warning("tween: a float tween needs both a getter and a setter; tween refused");
        return {};
    }
    static const std::shared_ptr<Liveness> kNone;
    Tween t = create(Prop::Float, nullptr, key, owner, life ? *life : kNone, &end, 0, duration);
    if (resolve(t)) {
        Cold& c = cold(t.index_);
        c.get = std::move(get);
        c.set = std::move(set);
    }
    return t;
}

Tween TweenManager::to(GameObject& link, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return floatTween(&link, &link, &link.liveness(), std::move(get), std::move(set), end, duration);
}
Tween TweenManager::to(Component& link, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return floatTween(&link.gameObject(), &link, &link.liveness(), std::move(get), std::move(set), end, duration);
}
Tween TweenManager::to(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return floatTween(nullptr, nullptr, nullptr, std::move(get), std::move(set), end, duration);
}

// Reading and writing targets --------------------------------------------------

void TweenManager::read(uint32_t i, float out[4]) {
    Slot& s = slot(i);
    auto put3 = [&](Vec3 v) { out[0] = v.x; out[1] = v.y; out[2] = v.z; };
    auto* tr = static_cast<Transform*>(s.target);
    switch (s.prop) {
        case Prop::LocalPos: case Prop::LocalJump: put3(tr->localPosition()); break;
        case Prop::WorldPos: case Prop::WorldJump: put3(tr->position()); break;
        case Prop::LocalAxis: out[0] = get(tr->localPosition(), s.axis); break;
        case Prop::WorldAxis: out[0] = get(tr->position(), s.axis); break;
        case Prop::LocalRot: put3(tr->localEulerAngles()); break;
        case Prop::WorldRot: put3(tr->eulerAngles()); break;
        case Prop::Scale: put3(tr->localScale()); break;
        case Prop::ScaleAxis: out[0] = get(tr->localScale(), s.axis); break;
        case Prop::Color: {
            const Color c = static_cast<ColorTweenTarget*>(s.target)->tweenColor();
            out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
            break;
        }
        case Prop::Alpha: out[0] = static_cast<ColorTweenTarget*>(s.target)->tweenColor().a; break;
        case Prop::Fill: out[0] = static_cast<FillTweenTarget*>(s.target)->tweenFill(); break;
        case Prop::Anchored: {
            const Vec2 p = static_cast<AnchoredTweenTarget*>(s.target)->tweenAnchored();
            out[0] = p.x; out[1] = p.y;
            break;
        }
        case Prop::AnchoredAxis: {
            const Vec2 p = static_cast<AnchoredTweenTarget*>(s.target)->tweenAnchored();
            out[0] = s.axis == 0 ? p.x : p.y;
            break;
        }
        case Prop::Float: {
            // Getters and setters are destroyed only at recycle, never while one runs.
            Cold& c = cold(i);
            out[0] = c.get ? c.get() : 0;
            break;
        }
    }
}

CB_HOT_INLINE void TweenManager::write(Slot& s, uint32_t i, const float v[4]) {
    auto* tr = static_cast<Transform*>(s.target);
    const Vec3 v3{v[0], v[1], v[2]};
    switch (s.prop) {
        case Prop::LocalPos: case Prop::LocalJump: tr->setLocalPosition(v3); break;
        case Prop::WorldPos: case Prop::WorldJump: tr->setPosition(v3); break;
        case Prop::LocalAxis: tr->setLocalPosition(with(tr->localPosition(), s.axis, v[0])); break;
        case Prop::WorldAxis: tr->setPosition(with(tr->position(), s.axis, v[0])); break;
        case Prop::LocalRot: tr->setLocalEulerAngles(v3); break;
        case Prop::WorldRot: tr->setEulerAngles(v3); break;
        case Prop::Scale: tr->setLocalScale(v3); break;
        case Prop::ScaleAxis: tr->setLocalScale(with(tr->localScale(), s.axis, v[0])); break;
        case Prop::Color:
            static_cast<ColorTweenTarget*>(s.target)->setTweenColor(Color{v[0], v[1], v[2], v[3]});
            break;
        case Prop::Alpha: {
            auto* t = static_cast<ColorTweenTarget*>(s.target);
            Color c = t->tweenColor();
            c.a = v[0];
            t->setTweenColor(c);
            break;
        }
        case Prop::Fill: static_cast<FillTweenTarget*>(s.target)->setTweenFill(v[0]); break;
        case Prop::Anchored: static_cast<AnchoredTweenTarget*>(s.target)->setTweenAnchored({v[0], v[1]}); break;
        case Prop::AnchoredAxis: {
            auto* t = static_cast<AnchoredTweenTarget*>(s.target);
            Vec2 p = t->tweenAnchored();
            (s.axis == 0 ? p.x : p.y) = v[0];
            t->setTweenAnchored(p);
            break;
        }
        case Prop::Float: {
            Cold& c = cold(i);
            if (c.set) c.set(v[0]);
            break;
        }
    }
}

// Playing ----------------------------------------------------------------------

// The start: read where the target is now, or put it at the from value.
void TweenManager::begin(uint32_t i) {
    Slot& s = slot(i);
    Cold& c = cold(i);
    s.phase = Phase::Running;
    s.refresh();
    c.delay = 0;
    if (!(s.flags & kHasFrom)) {
        float cur[4] = {};
        read(i, cur);
        if (s.phase != Phase::Running) return;  // a getter killed it
        for (int k = 0; k < std::min<int>(s.dims, 3); ++k) s.from[k] = cur[k];
        if (s.dims == 4) c.fromA = cur[3];
    }
    if (s.flags & kSpeedBased) {
        const float speed = s.duration;
        float dist = 1;  // colours: one full change per 1/speed seconds
        if (s.prop != Prop::Color && s.prop != Prop::Alpha) {
            float sq = 0;
            for (int k = 0; k < s.dims; ++k) sq += (s.to[k] - s.from[k]) * (s.to[k] - s.from[k]);
            dist = std::sqrt(sq);
        }
        if (speed > 0) {
            s.duration = dist / speed;
            if (!std::isfinite(s.duration)) s.duration = 0;
        } else {
            log::warning("tween: a speed-based tween needs a speed above 0; it ends at once");
            s.duration = 0;
        }
    }
}

CB_HOT_INLINE void TweenManager::apply(Slot& s, uint32_t i, float u) {
    const float p = s.back ? 1 - u : u;
    const float e = easeAt(s.ease, p);
    // a(1-e) + be lands exactly on a at e = 0 and on b at e = 1.
    float v[4];
    for (int k = 0; k < 3; ++k) v[k] = s.from[k] * (1 - e) + s.to[k] * e;
    if (s.prop == Prop::Color) {
        const Cold& c = cold(i);
        v[3] = c.fromA * (1 - e) + c.toA * e;
    } else if (s.prop == Prop::LocalJump || s.prop == Prop::WorldJump) {
        v[1] += s.power * hopArc(e * static_cast<float>(s.hops));
    }
    write(s, i, v);
}

namespace {
CB_HOT_INLINE Vec3 mix3(const float* a, const float* b, float e) {
    return {a[0] * (1 - e) + b[0] * e, a[1] * (1 - e) + b[1] * e, a[2] * (1 - e) + b[2] * e};
}
}  // namespace

// The in-cycle step of the local transform tweens, which are most tweens,
// without going through the general apply; false for every other kind.
CB_HOT_INLINE bool TweenManager::stepTransform(Slot& s, float u) {
    auto* tr = static_cast<Transform*>(s.target);
    const float p = s.back ? 1 - u : u;
    if (s.lane == kLaneMoveOutQuad) {
        // The default easing, as easeAt has it; p is in [0, 1] here, so the
        // curve's pinned ends come out of the formula by themselves.
        const float q = 1 - p;
        const float e = 1 - q * q;
#if defined(__GNUC__)
        // All three axes in one go: four lanes read from the record, the
        // fourth (whatever follows each array) worked out and dropped.
        using Lanes = float __attribute__((vector_size(16)));
        Lanes a, b;
        const char* base = reinterpret_cast<const char*>(&s);
        __builtin_memcpy(&a, base + offsetof(Slot, from), sizeof a);
        __builtin_memcpy(&b, base + offsetof(Slot, to), sizeof b);
        const float f = 1 - e;
        const Lanes v = a * Lanes{f, f, f, f} + b * Lanes{e, e, e, e};
        tr->setLocalPosition({v[0], v[1], v[2]});
#else
        tr->setLocalPosition(mix3(s.from, s.to, e));
#endif
        return true;
    }
    switch (s.prop) {
        case Prop::LocalPos: tr->setLocalPosition(mix3(s.from, s.to, easeAt(s.ease, p))); return true;
        case Prop::LocalRot: tr->setLocalEulerAngles(mix3(s.from, s.to, easeAt(s.ease, p))); return true;
        case Prop::Scale: tr->setLocalScale(mix3(s.from, s.to, easeAt(s.ease, p))); return true;
        case Prop::LocalAxis: {
            const float e = easeAt(s.ease, p);
            tr->setLocalPosition(with(tr->localPosition(), s.axis, s.from[0] * (1 - e) + s.to[0] * e));
            return true;
        }
        case Prop::ScaleAxis: {
            const float e = easeAt(s.ease, p);
            tr->setLocalScale(with(tr->localScale(), s.axis, s.from[0] * (1 - e) + s.to[0] * e));
            return true;
        }
        case Prop::LocalJump: {
            const float e = easeAt(s.ease, p);
            Vec3 v = mix3(s.from, s.to, e);
            v.y += s.power * hopArc(e * static_cast<float>(s.hops));
            tr->setLocalPosition(v);
            return true;
        }
        default: return false;
    }
}

// Moves a tween on by k whole cycles without applying anything.
void TweenManager::skipCycles(uint32_t i, double k) {
    if (k <= 0) return;
    Slot& s = slot(i);
    if (s.loopType == LoopType::Incremental) {
        for (int j = 0; j < std::min<int>(s.dims, 3); ++j) {
            const float change = s.to[j] - s.from[j];
            s.from[j] += static_cast<float>(change * k);
            s.to[j] += static_cast<float>(change * k);
        }
        if (s.dims == 4) {
            Cold& c = cold(i);
            const float change = c.toA - c.fromA;
            c.fromA += static_cast<float>(change * k);
            c.toA += static_cast<float>(change * k);
        }
    }
    if (s.loops < 0) s.cycle = (s.cycle + (k == 1 ? 1 : static_cast<int>(std::fmod(k, 2.0)))) & 1;
    else s.cycle += static_cast<int32_t>(k);
    s.back = s.loopType == LoopType::Yoyo && (s.cycle & 1);
}

// Everything but the plain in-cycle step: the delay, the start, cycle
// boundaries (handing the time past a boundary to the next cycle) and the end.
void TweenManager::advance(uint32_t i, float dt) {
    Slot& s = slot(i);  // chunks never move, so this stays valid across user code
    float t = dt;
    if (s.phase == Phase::Waiting) {
        Cold& c = cold(i);
        if (c.delay > t) {
            c.delay -= t;
            return;
        }
        t -= c.delay;
        begin(i);
        if (s.phase != Phase::Running) return;
    }
    s.elapsed += t;
    if (s.duration > 0 && s.elapsed < s.duration) {
        apply(s, i, s.elapsed / s.duration);
        return;
    }
    if (s.duration <= 0) {
        if (s.loops >= 0) {
            skipCycles(i, s.loops - 1 - s.cycle);
            apply(s, i, 1);
            if (s.phase == Phase::Running) finish(i);
            return;
        }
        // One cycle per update: a zero-length loop without end must not spin.
        apply(s, i, 1);
        if (s.phase == Phase::Running) {
            skipCycles(i, 1);
            s.elapsed = 0;
        }
        return;
    }
    const double crossed = s.elapsed < 2 * s.duration ? 1.0 : std::floor(static_cast<double>(s.elapsed) / s.duration);
    if (s.loops >= 0 && crossed >= s.loops - s.cycle) {
        skipCycles(i, s.loops - 1 - s.cycle);
        apply(s, i, 1);
        if (s.phase == Phase::Running) finish(i);
        return;
    }
    skipCycles(i, crossed);
    s.elapsed -= static_cast<float>(crossed * s.duration);
    if (!(s.elapsed >= 0 && s.elapsed < s.duration)) s.elapsed = 0;
    apply(s, i, s.elapsed / s.duration);
}

void TweenManager::finish(uint32_t i) {
    // Moved out first: the callback may kill this tween, reuse its slot or clear everything.
    std::function<void()> done = std::move(cold(i).done);
    release(i);
    if (done) {
        ++busy_;
        done();
        --busy_;
    }
}

void TweenManager::finishNow(uint32_t i) {
    Slot& s = slot(i);
    ++busy_;
    if (s.phase == Phase::Waiting) begin(i);
    if (s.phase == Phase::Running) {
        if (s.loops >= 0) skipCycles(i, s.loops - 1 - s.cycle);
        apply(s, i, 1);
    }
    --busy_;
    if (s.phase == Phase::Running) finish(i);
}

// One tween's update off the plain path; false when it has ended. May run
// user code: callbacks, float setters, components' colour and fill setters.
bool TweenManager::slowStep(const Entry& e, size_t r, size_t w, float dt, bool mayBeDead) {
    skipFrom_ = w;
    skipTo_ = r;
    const uint32_t i = e.slot;
    Slot& s = slot(i);
    if (s.phase == Phase::Dead) {
        recycle(i);
        return false;
    }
    if (mayBeDead && !e.live->alive) {
        release(i);
        recycle(i);
        return false;
    }
    if (s.flags & kKillWhenInactive) {
        const GameObject* owner = cold(i).owner;
        if (owner && !owner->activeInHierarchy()) {
            release(i);
            recycle(i);
            return false;
        }
    }
    if (s.flags & kPaused) return true;
    advance(i, dt);
    if (s.phase == Phase::Dead) {
        recycle(i);
        return false;
    }
    return true;
}

// One tween on the fast path: a running local transform tween inside its
// cycle or looping without end; false, untouched, when it needs the slow step.
template <bool kWatch>
CB_HOT_INLINE bool TweenManager::stepPlain(Entry* ord, size_t r, size_t& w, float dt, const DeathWatch& watch) {
    Slot& s = *ord[r].hot;
    // (A tween on the fast path is live, so its liveness block still exists.)
    if (s.lane == kLaneNone) return false;
    if constexpr (kWatch) {
        const Liveness* live = ord[r].live;
        if (watch.inside(live) && !live->alive) return false;
    }
    const float t = s.elapsed + dt;
    if (t < s.duration) {
        if (!stepTransform(s, t / s.duration)) return false;
        s.elapsed = t;
    } else if (s.loops < 0) {
        // A cycle boundary of a loop without end: no callback, and on a local
        // transform no code but ours either, so no slow step.
        advance(ord[r].slot, dt);
    } else {
        return false;
    }
    if (w != r) ord[w] = ord[r];  // the list shifts only after a tween has gone
    ++w;
    return true;
}

// The fast path over order_[r, n), up to the first tween that needs more (a
// cycle boundary, a pause, a possibly dead target...). Returns where it
// stopped. Runs no code but ours, so the list and the pool stay put.
template <bool kWatch>
size_t TweenManager::runPlain(size_t r, size_t n, size_t& w, float dt, DeathWatch watch) {
    Entry* const ord = order_.data();
    const bool readLiveness = kWatch && watch.wide();
    size_t to = w;
    // Bound by memory: each tween reaches its record, the target itself and,
    // after many deaths, its target's liveness, all in different places.
    // The list holds the way to each, so they are fetched ahead.
    const size_t ahead = n > kLiveAhead ? n - kLiveAhead : 0;
    for (; r < ahead; ++r) {
        CB_PREFETCH(ord[r + kSlotAhead].hot);
        CB_PREFETCH(ord[r + kTargetAhead].hot->target);
        if (readLiveness) CB_PREFETCH(ord[r + kLiveAhead].live);
        if (!stepPlain<kWatch>(ord, r, to, dt, watch)) break;
    }
    if (r >= ahead)
        while (r < n && stepPlain<kWatch>(ord, r, to, dt, watch)) ++r;
    w = to;
    return r;
}

void TweenManager::update(float dt) {
    if (updating_) {
        log::warning("tween: update called from inside a tween callback; ignored");
        return;
    }
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    updating_ = true;
    ++busy_;
    const size_t n = order_.size();
    size_t w = 0;
    // Liveness lives in blocks of its own, all over the heap: read it only
    // for targets that may have died since the last look (callbacks may
    // kill more). The count is taken here only: tweens passed before a death
    // in a callback are looked at again in the next update.
    DeathWatch watch(deathsSeen_);
    bool check = watch.catchUp();
    deathsSeen_ = watch.seen();
    for (size_t r = 0; r < n; ++r) {
        r = check ? runPlain<true>(r, n, w, dt, watch) : runPlain<false>(r, n, w, dt, watch);
        if (r == n) break;
        const Entry entry = order_[r];
        const bool keep = slowStep(entry, r, w, dt, check && watch.inside(entry.live));
        check = watch.catchUp();
        if (keep) {
            if (w != r) order_[w] = entry;
            ++w;
        }
    }
    // Tweens created by callbacks during this update wait for the next one.
    for (size_t r = n; r < order_.size(); ++r) order_[w++] = order_[r];
    order_.resize(w);
    skipFrom_ = skipTo_ = 0;
    --busy_;
    updating_ = false;
}

void TweenManager::clear() {
    for (uint32_t i = 0; i < chunks_.size() * kChunkSize; ++i) {
        const Phase p = slot(i).phase;
        if (p == Phase::Waiting || p == Phase::Running) release(i);
    }
    if (busy_ > 0) return;  // recycled by the next update: a getter or setter may be running
    for (const Entry& e : order_)
        if (slot(e.slot).phase == Phase::Dead) recycle(e.slot);
    order_.clear();
}

// Control ----------------------------------------------------------------------

// Visits order_ without the stale entries an update in progress leaves behind
// (a slot seen there may have been recycled and taken by a newer tween).
template <class F>
void TweenManager::forEachEntry(F&& f) const {
    const size_t end = order_.size();
    const size_t skipFrom = std::min(skipFrom_, end);
    for (size_t j = 0; j < end; ++j) {
        if (j == skipFrom && skipTo_ > j) j = skipTo_;
        if (j >= end) break;
        if (!f(order_[j].slot)) return;
    }
}

bool TweenManager::matches(uint32_t i, Match m) const {
    const Phase p = slot(i).phase;
    if (p != Phase::Waiting && p != Phase::Running) return false;
    const Cold& c = cold(i);
    return m.owner ? c.owner == m.owner : c.key == m.key;
}

template <class F>
int TweenManager::forEachMatch(Match m, F&& f) {
    int count = 0;
    forEachEntry([&](uint32_t i) {
        if (!matches(i, m)) return true;
        // The address may belong to a new object now; the old target is gone.
        if (!targetAlive(i)) {
            release(i);
            return true;
        }
        ++count;
        f(i);
        return true;
    });
    return count;
}

int TweenManager::killMatching(Match m, bool complete) {
    ++busy_;
    const int n = forEachMatch(m, [&](uint32_t i) {
        if (complete) finishNow(i);
        else release(i);
    });
    --busy_;
    return n;
}

int TweenManager::setPaused(Match m, bool paused) {
    return forEachMatch(m, [&](uint32_t i) {
        Slot& s = slot(i);
        s.flags = paused ? (s.flags | kPaused) : (s.flags & ~kPaused);
        s.refresh();
    });
}

bool TweenManager::anyMatching(Match m) const {
    bool found = false;
    forEachEntry([&](uint32_t i) {
        found = matches(i, m) && targetAlive(i);
        return !found;
    });
    return found;
}

int TweenManager::kill(GameObject& o, bool complete) { return killMatching({&o, nullptr}, complete); }
int TweenManager::kill(Transform& t, bool complete) { return killMatching({nullptr, &t}, complete); }
int TweenManager::kill(Component& c, bool complete) { return killMatching({nullptr, &c}, complete); }
int TweenManager::pause(GameObject& o) { return setPaused({&o, nullptr}, true); }
int TweenManager::pause(Transform& t) { return setPaused({nullptr, &t}, true); }
int TweenManager::pause(Component& c) { return setPaused({nullptr, &c}, true); }
int TweenManager::play(GameObject& o) { return setPaused({&o, nullptr}, false); }
int TweenManager::play(Transform& t) { return setPaused({nullptr, &t}, false); }
int TweenManager::play(Component& c) { return setPaused({nullptr, &c}, false); }
bool TweenManager::isTweening(const GameObject& o) const { return anyMatching({&o, nullptr}); }
bool TweenManager::isTweening(const Transform& t) const { return anyMatching({nullptr, &t}); }
bool TweenManager::isTweening(const Component& c) const { return anyMatching({nullptr, &c}); }

void TweenManager::setFrom(const Tween& t, const float* v, int n, bool uniformScale) {
    Slot* s = resolve(t);
    if (!s) return;
    if (s->phase != Phase::Waiting) {
        log::warning("tween: from() after the tween started; ignored");
        return;
    }
    const bool fits = n == s->dims || (uniformScale && n == 1 && s->prop == Prop::Scale);
    if (!fits || !finite(v, n)) {
        log::warning("tween: from() value does not fit this tween; ignored");
        return;
    }
    for (int k = 0; k < std::min<int>(s->dims, 3); ++k) s->from[k] = n == 1 ? v[0] : v[k];
    if (s->dims == 4) cold(t.index_).fromA = v[3];
    s->flags |= kHasFrom;
}

// Handle -----------------------------------------------------------------------

Tween Tween::ease(Ease e) const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        s->ease = e;
        s->refresh();
    }
    return *this;
}

Tween Tween::delay(float seconds) const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        if (!std::isfinite(seconds) || seconds < 0) {
            log::warning("tween: delay must be a finite number of seconds, 0 or more; using 0");
            seconds = 0;
        }
        if (s->phase == TweenManager::Phase::Waiting) m_->cold(index_).delay = seconds;
    }
    return *this;
}

Tween Tween::loops(int count, LoopType type) const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        s->loops = count < 0 ? -1 : count == 0 ? 1 : count;
        s->loopType = type;
        if (s->loops < 0) s->cycle &= 1;
        else if (s->cycle >= s->loops) s->cycle = s->loops - 1;
        s->back = type == LoopType::Yoyo && (s->cycle & 1);
    }
    return *this;
}

Tween Tween::speedBased(bool on) const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        if (s->phase == TweenManager::Phase::Waiting)
            s->flags = on ? (s->flags | kSpeedBased) : (s->flags & ~kSpeedBased);
    }
    return *this;
}

Tween Tween::onComplete(std::function<void()> fn) const {
    if (m_ && m_->resolve(*this)) m_->cold(index_).done = std::move(fn);
    return *this;
}

Tween Tween::from(float v) const {
    if (m_) m_->setFrom(*this, &v, 1, true);
    return *this;
}
Tween Tween::from(Vec2 v) const {
    const float a[2] = {v.x, v.y};
    if (m_) m_->setFrom(*this, a, 2, false);
    return *this;
}
Tween Tween::from(Vec3 v) const {
    const float a[3] = {v.x, v.y, v.z};
    if (m_) m_->setFrom(*this, a, 3, false);
    return *this;
}
Tween Tween::from(Color v) const {
    const float a[4] = {v.r, v.g, v.b, v.a};
    if (m_) m_->setFrom(*this, a, 4, false);
    return *this;
}

Tween Tween::killWhenInactive() const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        s->flags |= kKillWhenInactive;
        s->refresh();
    }
    return *this;
}

Tween Tween::pause() const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        s->flags |= kPaused;
        s->refresh();
    }
    return *this;
}

Tween Tween::play() const {
    if (auto* s = m_ ? m_->resolve(*this) : nullptr) {
        s->flags &= static_cast<uint8_t>(~kPaused);
        s->refresh();
    }
    return *this;
}

void Tween::kill(bool complete) const {
    auto* s = m_ ? m_->resolve(*this) : nullptr;
    if (!s) return;
    if (!complete || !m_->targetAlive(index_)) {
        m_->release(index_);
        return;
    }
    ++m_->busy_;
    m_->finishNow(index_);
    --m_->busy_;
}

bool Tween::active() const {
    auto* s = m_ ? m_->resolve(*this) : nullptr;
    return s && m_->targetAlive(index_);
}

bool Tween::playing() const {
    return active() && !(m_->resolve(*this)->flags & kPaused);
}

}  // namespace cb

#pragma once
// Tweens animate one value of a target, from where it is when the tween starts
// playing (after its delay) to an end value. The World advances them in step 7
// of the frame; components reach them through world().tweens().
//
//   auto& tw = world().tweens();
//   tw.jumpLocal(egg.transform(), StartPos->transform().localPosition(), 1, 1, 0.6f);
//   tw.localMoveX(sieve, -0.7f, 0.3f).loops(-1, LoopType::Yoyo);
//   tw.rotateLocal(fan, {0, 0, 180}, 0.5f).ease(Ease::Linear).loops(-1, LoopType::Incremental);
//   tw.fade(*CaramelSp, 1, 0.4f).speedBased();          // 2.5 s, whatever the alpha
//   tw.scale(mold, 0.4f, 0.5f).delay(0.2f).onComplete([this] { ready(); });
//   tw.kill(*Fan);                                       // where it stands
//   tw.kill(*Fan, true);                                 // to the end, onComplete runs
//
// Rules
// - Creation returns a Tween handle whose setters chain; set them in the same
//   frame as the creation (delay, from and speedBased only matter before the
//   tween starts). A handle is safe after its tween has ended: every call on
//   it does nothing.
// - Tweens are applied in creation order: when two drive the same value in one
//   frame the newer one wins.
// - A tween created during update (from a callback) first moves at the next update.
// - A zero duration applies the end value at the next update, never inside the
//   creating call, so setters chained after it (onComplete) still count.
// - Loops carry the time left over at a cycle boundary into the next cycle, so
//   a looping tween does not drift; a zero-duration loop without end does one
//   cycle per update rather than spinning.
// - A tween whose target (its GameObject, or the component it drives) was
//   destroyed is dropped at the next update, without touching the target and
//   without calling onComplete.
// - onComplete runs once: when the last loop ends, or on kill(..., true).
//   Callbacks may create and kill tweens, their own included.
// - No heap allocation per frame, and none per created tween once the pool has
//   grown, as long as callbacks capture no more than two pointers (the size of
//   std::function's own buffer).
// - Bad input (a NaN end value, a tween on a destroyed target) is refused with
//   a warning and an empty handle; a negative duration or delay reads as 0.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class Component;
class GameObject;
class Transform;
class TweenManager;
struct Liveness;

enum class LoopType : uint8_t {
    Restart,      // each cycle starts again from the start value
    Yoyo,         // every other cycle runs back from the end to the start
    Incremental,  // each cycle adds the first cycle's change again
};

/// A handle on one tween: an index into the manager's pool plus a generation,
/// so a handle on a tween that has ended (or whose slot was reused) reads as
/// inactive instead of reaching another tween.
class Tween {
public:
    Tween() = default;

    /// Easing curve; the default is the manager's defaultEase() at creation.
    Tween ease(Ease e) const;
    /// Seconds to wait before starting; the start value is read after it.
    Tween delay(float seconds) const;
    /// Cycles in all: 1 plays once, -1 repeats without end (0 reads as 1).
    Tween loops(int count, LoopType type = LoopType::Restart) const;
    /// The number given as the duration is a speed: units per second for moves,
    /// rotations (degrees), scales, fills and floats, with the distance measured
    /// when the tween starts; colour and fade tweens last 1/speed seconds.
    Tween speedBased(bool on = true) const;
    /// Runs once when the last loop ends, or when the tween is killed completed.
    Tween onComplete(std::function<void()> fn) const;
    /// Starts from this value instead of the current one. float fits one-value
    /// tweens (one axis, fade, fill, float) and uniform scales; Vec2 anchored
    /// positions; Vec3 moves, jumps, rotations and scales; Color colour tweens.
    /// A value of the wrong kind is ignored with a warning.
    Tween from(float v) const;
    Tween from(Vec2 v) const;
    Tween from(Vec3 v) const;
    Tween from(Color v) const;
    /// Drops the tween (quietly, no onComplete) once its object is inactive in the hierarchy.
    Tween killWhenInactive() const;

    Tween pause() const;
    Tween play() const;
    /// Ends the tween where it stands, or at its end value (running onComplete) with complete.
    void kill(bool complete = false) const;

    /// Not yet finished, killed or dropped (paused and delayed tweens are active).
    bool active() const;
    /// Active and not paused.
    bool playing() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(TweenManager* m, uint32_t index, uint32_t gen) : m_(m), index_(index), gen_(gen) {}
    TweenManager* m_ = nullptr;
    uint32_t index_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
concept ColorTweenComponent = std::derived_from<T, Component> && std::derived_from<T, ColorTweenTarget>;
template <class T>
concept FillTweenComponent = std::derived_from<T, Component> && std::derived_from<T, FillTweenTarget>;
template <class T>
concept AnchoredTweenComponent = std::derived_from<T, Component> && std::derived_from<T, AnchoredTweenTarget>;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Transforms. World values go through the parents each frame, so a parent
    // that moves meanwhile does not pull a world move off its end point.
    // Durations in seconds; positions in world units; angles in Euler degrees,
    // interpolated as numbers (0 to 270 turns 270 degrees, never the short way).

    Tween move(Transform& t, Vec3 world, float duration);
    Tween moveX(Transform& t, float world, float duration);
    Tween moveY(Transform& t, float world, float duration);
    Tween moveZ(Transform& t, float world, float duration);
    Tween localMove(Transform& t, Vec3 local, float duration);
    Tween localMoveX(Transform& t, float local, float duration);
    Tween localMoveY(Transform& t, float local, float duration);
    Tween localMoveZ(Transform& t, float local, float duration);
    /// Arc move: the straight move to `world` plus `hops` parabolic hops of
    /// height `power` along world y. Never snapped; ends exactly on the target.
    Tween jump(Transform& t, Vec3 world, float power, int hops, float duration);
    /// Same, in the parent's space (the hops go along the parent's y).
    Tween jumpLocal(Transform& t, Vec3 local, float power, int hops, float duration);
    Tween rotate(Transform& t, Vec3 worldEuler, float duration);
    Tween rotateLocal(Transform& t, Vec3 localEuler, float duration);
    /// Local scale: uniform, per axis, or one axis (the others left alone).
    Tween scale(Transform& t, float uniform, float duration);
    Tween scale(Transform& t, Vec3 s, float duration);
    Tween scaleX(Transform& t, float s, float duration);
    Tween scaleY(Transform& t, float s, float duration);
    Tween scaleZ(Transform& t, float s, float duration);

    // Colour, fill and anchored position of components (sprite renderers, UI
    // images, rect transforms). The component's liveness guards the tween.

    /// Alpha only; the colour's other channels stay free for others to change.
    Tween fade(Component& c, ColorTweenTarget& target, float alpha, float duration);
    Tween color(Component& c, ColorTweenTarget& target, Color to, float duration);
    Tween fill(Component& c, FillTweenTarget& target, float amount, float duration);
    Tween anchored(Component& c, AnchoredTweenTarget& target, Vec2 to, float duration);
    Tween anchoredX(Component& c, AnchoredTweenTarget& target, float x, float duration);
    Tween anchoredY(Component& c, AnchoredTweenTarget& target, float y, float duration);

    template <ColorTweenComponent T>
    Tween fade(T& target, float alpha, float duration) {
        return fade(static_cast<Component&>(target), static_cast<ColorTweenTarget&>(target), alpha, duration);
    }
    template <ColorTweenComponent T>
    Tween color(T& target, Color to, float duration) {
        return color(static_cast<Component&>(target), static_cast<ColorTweenTarget&>(target), to, duration);
    }
    template <FillTweenComponent T>
    Tween fill(T& target, float amount, float duration) {
        return fill(static_cast<Component&>(target), static_cast<FillTweenTarget&>(target), amount, duration);
    }
    template <AnchoredTweenComponent T>
    Tween anchored(T& target, Vec2 to, float duration) {
        return anchored(static_cast<Component&>(target), static_cast<AnchoredTweenTarget&>(target), to, duration);
    }
    template <AnchoredTweenComponent T>
    Tween anchoredX(T& target, float x, float duration) {
        return anchoredX(static_cast<Component&>(target), static_cast<AnchoredTweenTarget&>(target), x, duration);
    }
    template <AnchoredTweenComponent T>
    Tween anchoredY(T& target, float y, float duration) {
        return anchoredY(static_cast<Component&>(target), static_cast<AnchoredTweenTarget&>(target), y, duration);
    }

    /// Any float reached through a getter and a setter. Tied to `link` (dropped
    /// when it is destroyed, controlled with it); the unlinked form lives until
    /// it ends or is killed by handle. The getter runs once, when the tween starts.
    Tween to(GameObject& link, std::function<float()> get, std::function<void(float)> set, float end,
             float duration);
    Tween to(Component& link, std::function<float()> get, std::function<void(float)> set, float end,
             float duration);
    Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);

    // Control per target. A GameObject covers the tweens of its transform and
    // of its components (not its children's); a Transform or a Component only
    // its own. Each returns how many tweens it reached.

    int kill(GameObject& obj, bool complete = false);
    int kill(Transform& t, bool complete = false);
    int kill(Component& c, bool complete = false);
    int pause(GameObject& obj);
    int pause(Transform& t);
    int pause(Component& c);
    int play(GameObject& obj);
    int play(Transform& t);
    int play(Component& c);
    /// A tween of the target is active (playing, paused or waiting out its delay).
    bool isTweening(const GameObject& obj) const;
    bool isTweening(const Transform& t) const;
    bool isTweening(const Component& c) const;

    /// The easing of tweens created without one named; OutQuad unless changed.
    void setDefaultEase(Ease e) { defaultEase_ = e; }
    Ease defaultEase() const { return defaultEase_; }

    /// Advances every tween by dt seconds of game time (negative or NaN reads as 0).
    void update(float dt);
    /// Drops every tween without touching targets or calling onComplete.
    void clear();

    /// Active tweens.
    int size() const { return live_; }
    /// Slots in the pool (grows in blocks, never shrinks).
    int capacity() const;

private:
    friend class Tween;
    enum class Prop : uint8_t;
    enum class Phase : uint8_t;
    struct Slot;
    struct Cold;
    struct Chunk;
    struct Match {
        const GameObject* owner = nullptr;  // match on the owning object, or
        const void* key = nullptr;          // on the exact target
    };

    Tween create(Prop prop, void* target, const void* key, const GameObject* owner,
                 const std::shared_ptr<Liveness>& life, const float* to, uint8_t axis, float duration,
                 float power = 0, int hops = 0);
    Tween transformTween(Transform& t, Prop prop, const float* to, uint8_t axis, float duration,
                         float power = 0, int hops = 0);
    Tween componentTween(Component& c, void* target, Prop prop, const float* to, uint8_t axis,
                         float duration);
    Tween floatTween(const GameObject* owner, const void* key, const std::shared_ptr<Liveness>* life,
                     std::function<float()> get, std::function<void(float)> set, float end, float duration);

    Slot& slot(uint32_t i) const;
    Cold& cold(uint32_t i) const;
    Slot* resolve(const Tween& t) const;
    void grow();
    uint32_t allocate();
    void release(uint32_t i);
    void recycle(uint32_t i);
    void begin(uint32_t i);
    void advance(uint32_t i, float dt);
    struct Entry {
        Slot* hot;  // where the update reaches first: fetched ahead
        const Liveness* live;
        uint32_t slot;
    };
    class DeathWatch;
    template <bool kWatch>
    bool stepPlain(Entry* ord, size_t r, size_t& w, float dt, const DeathWatch& watch);
    template <bool kWatch>
    size_t runPlain(size_t r, size_t n, size_t& w, float dt, DeathWatch watch);
    bool slowStep(const Entry& e, size_t r, size_t w, float dt, bool mayBeDead);
    bool targetAlive(uint32_t i) const;
    void apply(Slot& s, uint32_t i, float u);
    bool stepTransform(Slot& s, float u);
    void read(uint32_t i, float out[4]);
    void skipCycles(uint32_t i, double k);
    void write(Slot& s, uint32_t i, const float v[4]);
    void finish(uint32_t i);
    void finishNow(uint32_t i);
    void setFrom(const Tween& t, const float* v, int n, bool uniformScale);

    bool matches(uint32_t i, Match m) const;
    template <class F>
    void forEachEntry(F&& f) const;
    template <class F>
    int forEachMatch(Match m, F&& f);
    int killMatching(Match m, bool complete);
    int setPaused(Match m, bool paused);
    bool anyMatching(Match m) const;

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<Entry> order_;  // creation order; the order tweens are applied in
    // While update() runs, order_[skipFrom_, skipTo_) holds stale entries that
    // scans from callbacks must not visit.
    size_t skipFrom_ = 0, skipTo_ = 0;
    bool updating_ = false;
    int busy_ = 0;  // user code (callbacks, getters, setters) may be running
    int live_ = 0;
    uint64_t deathsSeen_;  // Object::deaths() when the last update began
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace cb

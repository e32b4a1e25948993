#pragma once
// Hint indicators and small behaviours that scenes attach to objects: hands
// and arrows that move, bob or turn without end to show the child where to
// touch, a constant spinner, and a switch that turns a polygon collider off.
//
// The looping tweens belong to their object: they pause while it is hidden
// and go on when it shows again, so a hint that a station hides and shows
// later still moves.
#include <vector>

#include "engine/core/Math.h"
#include "game/station/GameComponent.h"
#include "engine/tween/TweenManager.h"

/// Base of the indicators: keeps their looping tweens and pauses them while
/// the object is inactive.
class LoopingIndicator : public game::GameComponent {
public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    void keep(cb::Tween t) { tweens_.push_back(t); }

private:
    std::vector<cb::Tween> tweens_;
};

/// Moves to `MovementPos` (local) over and over, each cycle from the start;
/// with `Rot` also turns to `Rotz` the same way.
class IndicationMov : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<IndicationMov>& t);

    cb::Vec3 MovementPos{};
    float Timer = 0;
    bool Rot = false;
    float Rotz = 0;

    void Start() override;
};

/// Turns to `zPos` over and over. `Yoyo` true restarts each cycle from the
/// start angle; false keeps turning on from where the cycle ended.
class IndiRot : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<IndiRot>& t);

    float zPos = 0;
    float Timer = 0;
    bool Yoyo = true;

    void Start() override;
};

/// Bobs to local y = `y_pos` (and z = -1) and back, linearly, 0.5 s each way.
class DownArrowEffect1 : public LoopingIndicator {
public:
    static void describe(cb::TypeBuilder<DownArrowEffect1>& t);

    float y_pos = 0;

    void Start() override;
};

/// Bobs 0.2 units down (and to z = -1) in world space and back, 0.5 s each way.
class DownArrowEffect : public LoopingIndicator {
public:
    void Start() override;
};

/// Constant spinner: `speed` is the current angle, which drops by `multiple`
/// degrees each second (clockwise).
class Z : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Z>& t);

    float speed = 0;
    float multiple = 200;

    void Update() override;
};

/// `polo()` switches off the polygon collider of `ob`.
class ofpoly : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<ofpoly>& t);

    cb::GameObject* ob = nullptr;

    void polo();
};

// Scenes carry these three; they do nothing, and are kept so those scenes load.
class bo : public game::GameComponent {};
class nextoffinger : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<nextoffinger>& t);

    void hand() {}
};
class ScreenRecorder : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<ScreenRecorder>& t);

    void TakeScreenshot() {}
};

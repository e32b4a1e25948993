#pragma once
// A player that plays as a child would: it looks at what the scene shows and
// follows the hints. Each scene file carries a small table ("autoplay") of
// which visible hint means which touch:
//
//   "autoplay": { "rules": [
//     { "when": "MakeProcess/EggStation/EggIndi", "tap": "MakeProcess/EggStation/Egg" },
//     { "when": "Flour/StainerIndi", "hold": "Flour/Stainer", "until": "hintBack" },
//     { "when": "Cream/KnifeIndi", "drag": "Cream/Knife", "over": "Cream/Surface", "until": "colliderOff",
//       "stroke": 2.5 },
//     { "when": "Blend/HandIndi", "holdAt": [0, 3], "until": "seconds:3" },
//     { "when": "Canvas/Next", "tap": "Canvas/Next", "delay": 0.5 }
//   ] }
//
// "when" names an object that must be showing (active in the hierarchy); the
// first rule that applies is played. A tap presses and releases on the target's
// collider or UI rect. A hold keeps pressing until: "hintBack" (the hint hid and
// came back), "hidden" (the hint hid), "colliderOff" (the target stops taking
// presses) or "seconds:N". A drag presses on the tool and sweeps over the area's
// picture until its condition; with "stroke" it lifts the finger after that many
// seconds, lets the tool settle, and grabs it again where it stands, as a child
// spreads in strokes. Everything goes through the engine's input queue, exactly
// like a finger.
//
// Follow::Hints plays from nothing but the hints the child sees (GestureHint):
// it taps, holds for the hint's time or drags along the hint's path, where the
// drawn fingertip is. A station it cannot finish so shows a hint that lies.
// Follow::Taps reads the same hints but only ever taps, at the fingertip, and
// waits while the easy-taps mode plays a hold or a drag out: a child who
// cannot hold or drag, copying the hand.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/AutoplayTable.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace cb {
class World;
class GameObject;
}  // namespace cb
class GestureHint;

class AutoPlayer {
public:
    /// Read by the scene loader, so a scene that loaded has a table that plays.
    using Rule = cb::AutoplayRule;

    /// What the player reads: the scenes' tables, or only the hints drawn.
    enum class Follow { Tables, Hints, Taps };

    /// cakes: how many cakes to finish (counted by "VisibleLevels" rising).
    explicit AutoPlayer(int cakes = 1, Follow follow = Follow::Tables);

    /// Rules that apply in every scene (e.g. closing a test ad).
    void addGlobalRule(Rule r) { global_.push_back(std::move(r)); }
    /// Parses a scene's table; false with a reason on a malformed one.
    static bool parseRules(const nlohmann::json& table, std::vector<Rule>& out, std::string& error);

    /// Called once before every frame.
    void beforeFrame(cb::World& w);
    /// The centre of what the pointer would hit on this object (its collider
    /// or its rect), in screen pixels; false when it has neither.
    static bool centreOf(cb::World& w, cb::GameObject& g, cb::Vec2& screen);

    bool finished() const { return finished_; }
    bool stuck() const { return stuck_; }
    /// What the player waited for when it got stuck ("scene X: no hint showing").
    const std::string& stuckReason() const { return stuckReason_; }
    int cakesDone() const { return cakesDone_; }
    /// The player's own finger is down (tests: how long it holds).
    bool fingerIsDown() const { return down_; }
    /// Game seconds without a touch or a scene change after which play counts as stuck.
    double stuckAfter = 60;
    /// No scene of the game takes a child this long; presses that lead nowhere end here.
    double sceneLimit = 600;
    /// Scene loads in a row that repeat a cycle of one to three scenes: a
    /// round trip (menu, loading, menu...) that never reaches a station.
    int loopLoads = 8;

private:
    enum class State { Idle, Waiting, Holding, Dragging, HintWaiting, HintHolding, HintDragging };
    void loadSceneRules(cb::World& w);
    const Rule* pickRule(cb::World& w) const;
    bool targetPoint(cb::World& w, const std::string& path, cb::Vec2& screen);
    bool holdDone(cb::World& w) const;
    void press(cb::World& w, cb::Vec2 screen);
    void move(cb::World& w, cb::Vec2 screen);
    void release(cb::World& w, cb::Vec2 screen);
    void progress(cb::World& w);
    /// Follow::Hints, once no rule of the ad layer applies.
    void followHint(cb::World& w, double now);

    int cakes_;
    Follow follow_;
    cb::Ref<GestureHint> hint_;
    std::vector<cb::Vec2> path_;  // the hint's drag path as it was when the finger went down
    int cakesDone_ = 0;
    int startLevel_ = -1;
    bool finished_ = false, stuck_ = false;
    std::string stuckReason_;
    std::string covered_;  // the last target found under something else, for the stuck report
    std::string sceneName_;
    std::vector<std::string> recentScenes_;
    int lastLevel_ = 0, lastLevels_ = 0;
    int saturatedCakes_ = 0;
    std::vector<Rule> sceneRules_, global_;
    State state_ = State::Idle;
    std::optional<Rule> current_;
    double stateSince_ = 0, lastProgress_ = 0, sceneSince_ = 0;
    bool hintWentAway_ = false;
    bool down_ = false;
    cb::Vec2 lastScreen_{};
    float dragPhase_ = 0;
    double strokeSince_ = 0;  // when the finger last went down or lifted during a drag
};

/// What a child does with the test ads and the review dialog: close them.
void addGlobalAutoplayRules(AutoPlayer& p);

/*
 * Plays the game unattended by feeding one simulated finger into the input queue. Before each
 * frame, beforeFrame counts finished cakes from the saved progress, reloads its rules when the
 * scene name changes, then advances a state machine by one step. From Idle it takes the first
 * applicable rule, or in the hint modes a drawn hint, waits a moment, presses, then holds or drags
 * until done and lifts. Touches, scene loads and finished cakes restart a timer, and when that or
 * the scene's own time limit runs out, play stops with a reason. Rule conditions are looked up
 * afresh in the World as play goes on, so objects may appear or vanish between steps.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/PointerTarget.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "game/ProgressKeys.h"
#include "game/helpers/GestureHint.h"

using namespace cb;

namespace {
// The same finger id goes with press, move and release, so the player has one touch in progress at
// a time.
constexpr int kFinger = 0;

// A path that finds no object counts as not showing, so a rule may name something that does not
// exist yet.
bool showing(World& w, const std::string& path) {
    GameObject* g = w.find(path);
    return g && g->activeInHierarchy();
}

}  // namespace

// The first collider or rect in component order decides. For a collider the point is its offset
// carried through the object's transform and the camera, so without a main camera the answer is
// false. For a rect it is the mean of the four corners, which stays the centre when the rect is
// rotated. On false, screen is left as it was.
bool AutoPlayer::centreOf(World& w, GameObject& g, Vec2& screen) {
    for (auto& c : g.components()) {
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
            const Camera* cam = w.mainCamera();
            if (!cam) return false;
            const Vec3 p = g.transform().transformPoint(Vec3(col->offset, 0));
            screen = cam->worldToScreen(p);
            return true;
        }
        if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
            Vec2 corners[4];
            rt->screenCorners(corners);
            screen = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
            return true;
        }
    }
    return false;
}

namespace {

// Points of the object a finger could land on: the centre first, then a grid
// over the collider's outline or the rect, in screen space.
std::vector<Vec2> touchPoints(World& w, GameObject& g) {
    std::vector<Vec2> out;
    Vec2 centre;
    if (!AutoPlayer::centreOf(w, g, centre)) return out;
    out.push_back(centre);
    // The box starts inside out, so the first point passed to grow sets both corners. If it is
    // still inside out after the loop, there was no outline to measure and the centre is the one
    // candidate.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    auto grow = [&](Vec2 p) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    };
    for (auto& c : g.components()) {
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
            const Camera* cam = w.mainCamera();
            if (!cam) return out;
            for (Vec2 p : col->localOutline()) grow(cam->worldToScreen(g.transform().transformPoint(Vec3(p, 0))));
            break;
        }
        if (auto* rt = dynamic_cast<RectTransform*>(c.get())) {
            Vec2 corners[4];
            rt->screenCorners(corners);
            for (Vec2 p : corners) grow(p);
            break;
        }
    }
    if (mn.x > mx.x) return out;
    // The grid is 5 by 5 and keeps off the box's edges: a box from x 0 to 60 gives 10, 20, 30, 40
    // and 50. It spans the bounding box, so with a round or slanted outline some points can lie
    // outside the shape.
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 5; ++i)
            out.push_back({mn.x + (mx.x - mn.x) * i / 6.0f, mn.y + (mx.y - mn.y) * j / 6.0f});
    return out;
}

// The object itself counts as within its own tree, and a null g gives false.
bool within(const GameObject* g, const GameObject& root) {
    for (; g; g = g->parent())
        if (g == &root) return true;
    return false;
}

// One enabled component that is pressable at this moment is enough. The answer can change from
// frame to frame, which is what the ColliderOff condition in holdDone waits for.
bool takesPresses(GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    for (auto& c : g.components())
        if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && c->enabled() && t->pressable()) return true;
    return false;
}
}  // namespace

AutoPlayer::AutoPlayer(int cakes, Follow follow) : cakes_(cakes), follow_(follow) {}

// Reports just the first problem, as "field: message". This relies on parseAutoplayTable leaving
// at least one problem whenever it returns false.
bool AutoPlayer::parseRules(const nlohmann::json& table, std::vector<Rule>& out, std::string& error) {
    std::vector<AutoplayProblem> problems;
    if (parseAutoplayTable(table, out, problems)) return true;
    error = problems.front().field + ": " + problems.front().message;
    return false;
}

// Restarts the stuckAfter timer. It reads unscaled time, like the other timers here, so they
// compare directly with now in beforeFrame.
void AutoPlayer::progress(World& w) { lastProgress_ = w.clock().unscaledTime(); }

void AutoPlayer::loadSceneRules(World& w) {
    sceneName_ = w.activeSceneName();
    // A cake's scenes never come round in a short cycle (menu, loading,
    // menu, loading...): one that repeats for loopLoads loads goes nowhere.
    recentScenes_.push_back(sceneName_);
    if (recentScenes_.size() > static_cast<size_t>(loopLoads)) recentScenes_.erase(recentScenes_.begin());
    // The test waits until loopLoads names are collected, then compares each name with the one
    // period places earlier. With 8 loads, A B A B A B A B matches at period 2, while one
    // different name anywhere breaks the match.
    for (size_t period = 1; period <= 3 && recentScenes_.size() == static_cast<size_t>(loopLoads); ++period) {
        bool cycle = true;
        for (size_t i = period; cycle && i < recentScenes_.size(); ++i) cycle = recentScenes_[i] == recentScenes_[i - period];
        if (!cycle) continue;
        stuck_ = true;
        std::string trail;
        for (size_t i = 0; i < period; ++i) trail += recentScenes_[i] + " -> ";
        stuckReason_ = "scenes load in a loop that never reaches a station (" + trail + "...)";
        break;
    }
    sceneSince_ = w.clock().unscaledTime();
    // In the hint modes the scene's table is left out, so pickRule sees just the global rules. The
    // active scene must exist here, which beforeFrame checks first.
    sceneRules_ = follow_ == Follow::Tables ? w.activeScene()->autoplayRules() : std::vector<Rule>{};
    // Whatever was being followed belonged to the previous scene, so the hint, the current rule
    // and the state all start over.
    hint_ = nullptr;
    state_ = State::Idle;
    current_.reset();
    down_ = false;
    progress(w);
}

// Global rules come first, so a dialog that covers the scene is dealt with before the scene's own
// hints. A rule is passed over while its target takes no presses. HoldAt is exempt because it aims
// at a world point and not at an object. The pointer leads into the rule lists, so the caller
// copies the rule.
const AutoPlayer::Rule* AutoPlayer::pickRule(World& w) const {
    for (const auto* list : {&global_, &sceneRules_})
        for (const Rule& r : *list) {
            if (!showing(w, r.when)) continue;
            if (r.action != Rule::Action::HoldAt) {
                GameObject* t = w.find(r.target);
                if (!t || !takesPresses(*t)) continue;
            }
            return &r;
        }
    return nullptr;
}

bool AutoPlayer::targetPoint(World& w, const std::string& path, Vec2& screen) {
    GameObject* g = w.find(path);
    if (!g) return false;
    // A child presses what it can see: a spot of the target that nothing else
    // (an ad banner, a panel) takes the press from.
    GameObject* cover = nullptr;
    // Candidates are tried centre first, and the first one that is free wins. A spot where the
    // pointer picks nothing is accepted too. A hit on a descendant of the target counts as the
    // target.
    for (Vec2 p : touchPoints(w, *g)) {
        if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(w.screenWidth) || p.y > static_cast<float>(w.screenHeight))
            continue;  // not on the screen (yet): nothing to press there
        GameObject* hit = w.pointer().pick(p);
        if (!hit || within(hit, *g)) {
            screen = p;
            covered_.clear();
            return true;
        }
        if (!cover) cover = hit;
    }
    // Kept until a later search succeeds, so the stuck report can name the obstacle. The first
    // covering object found is the one reported.
    if (cover) covered_ = path + " is covered by " + cover->path();
    return false;
}

// maxSeconds caps any condition, so a hint that fails to change cannot hold the finger down
// forever. For a drag the time runs from the first press and includes the lifts between strokes.
// HintBack needs hintWentAway_, which beforeFrame updates just before calling this. A target that
// no longer exists counts as ColliderOff.
bool AutoPlayer::holdDone(World& w) const {
    const Rule& r = *current_;
    const double held = w.clock().unscaledTime() - stateSince_;
    if (held > r.maxSeconds) return true;
    switch (r.until) {
        case Rule::Until::Seconds: return held >= r.untilSeconds;
        case Rule::Until::Hidden: return !showing(w, r.when);
        case Rule::Until::HintBack: return hintWentAway_ && showing(w, r.when);
        case Rule::Until::ColliderOff: {
            GameObject* t = w.find(r.target);
            return !t || !takesPresses(*t);
        }
    }
    return true;
}

void AutoPlayer::press(World& w, Vec2 s) {
    w.input().fingerDown(kFinger, s);
    down_ = true;
    // Remembered so that a release can happen where the finger last was, without working out a
    // point again.
    lastScreen_ = s;
}
void AutoPlayer::move(World& w, Vec2 s) {
    w.input().fingerMove(kFinger, s);
    lastScreen_ = s;
}
void AutoPlayer::release(World& w, Vec2 s) {
    w.input().fingerUp(kFinger, s);
    down_ = false;
}

void AutoPlayer::beforeFrame(World& w) {
    // After finishing or getting stuck no more input is sent.
    if (finished_ || stuck_ || !w.activeScene()) return;
    PrefsStore& store = *w.services().store;
    const int level = store.GetInt(game::keys::kVisibleLevels);
    const int levels = store.GetInt(game::keys::kLevels);
    // Progress saved before the run is the baseline: starting at level 7, a level of 9 means two
    // cakes done. Until the key exists startLevel_ stays at -1 and nothing is counted.
    if (startLevel_ < 0 && store.HasKey(game::keys::kVisibleLevels)) {
        startLevel_ = level;
        lastLevel_ = level;
        lastLevels_ = levels;
    }
    // A level number saturated at the top cannot rise: the table index still
    // steps on (a repair of a bad index is no step).
    if (startLevel_ >= 0 && level == INT_MAX && lastLevel_ == INT_MAX && levels != lastLevels_ &&
        levels == (lastLevels_ + 1) % 6)
        ++saturatedCakes_;
    // Stored after the comparison above, which needs the previous frame's values. That comparison
    // wants INT_MAX in both frames, because the step that reaches the top already shows in the
    // level difference. The index wraps, so 5 to 0 counts as a step.
    lastLevel_ = level;
    lastLevels_ = levels;
    // Widened before subtracting, so adding saturatedCakes_ near INT_MAX does not overflow an int.
    const long long done = startLevel_ < 0 ? 0 : static_cast<long long>(level) - startLevel_ + saturatedCakes_;
    if (done > cakesDone_) {
        cakesDone_ = static_cast<int>(done);
        progress(w);
        if (cakesDone_ >= cakes_) {
            finished_ = true;
            // A finger still down is lifted before play ends, so no touch is left hanging.
            if (down_) release(w, lastScreen_);
            return;
        }
    }
    if (w.activeSceneName() != sceneName_) loadSceneRules(w);
    if (stuck_) return;

    // A child lives in real time: an ad that stops the game does not stop its hand.
    const double now = w.clock().unscaledTime();
    switch (state_) {
        case State::Idle: {
            // Rules go ahead of hints in the hint modes as well, but just from Idle: a hint
            // gesture already begun is played to its end first.
            if (const Rule* r = pickRule(w)) {
                current_ = *r;
                state_ = State::Waiting;
                stateSince_ = now;
            } else if (follow_ != Follow::Tables) {
                followHint(w, now);
            }
            break;
        }
        case State::HintWaiting:
        case State::HintHolding:
        case State::HintDragging: followHint(w, now); break;
        case State::Waiting: {
            // The rule must still be showing when its delay has passed, or it is dropped and
            // picking starts again.
            if (now - stateSince_ < current_->delay) break;
            if (!showing(w, current_->when)) {  // the moment passed
                state_ = State::Idle;
                break;
            }
            Vec2 s;
            if (current_->action == Rule::Action::HoldAt) {
                const Camera* cam = w.mainCamera();
                if (!cam) {
                    state_ = State::Idle;
                    break;
                }
                s = cam->worldToScreen(Vec3(current_->at, 0));
            } else if (!targetPoint(w, current_->target, s)) {
                state_ = State::Idle;
                break;
            }
            // Both clocks start with the press: stateSince_ times the whole gesture, strokeSince_
            // the current stroke.
            press(w, s);
            progress(w);
            stateSince_ = now;
            strokeSince_ = now;
            hintWentAway_ = false;
            dragPhase_ = 0;
            if (current_->action == Rule::Action::Tap) {
                state_ = State::Holding;  // released next frame
            } else {
                state_ = current_->action == Rule::Action::Drag ? State::Dragging : State::Holding;
            }
            break;
        }
        case State::Holding: {
            // Latched before holdDone runs, because HintBack must recall that the hint was gone
            // once it shows again.
            if (!showing(w, current_->when)) hintWentAway_ = true;
            const bool tap = current_->action == Rule::Action::Tap;
            // A tap skips holdDone, so it stays down for one frame step and lifts on the next,
            // whatever the rule's until says.
            if (tap || holdDone(w)) {
                release(w, lastScreen_);
                progress(w);
                state_ = State::Idle;
                current_.reset();
            }
            break;
        }
        case State::Dragging: {
            if (!showing(w, current_->when)) hintWentAway_ = true;
            if (holdDone(w)) {
                // The condition can come true between strokes, when the finger is already up.
                if (down_) release(w, lastScreen_);
                progress(w);
                state_ = State::Idle;
                current_.reset();
                break;
            }
            if (current_->stroke > 0) {
                // Lift at the end of a stroke; a moment later grab the tool again where it is.
                constexpr double kSettle = 0.4;
                // With a stroke of 2.5, a finger put down at 10.0 lifts at 12.5 and grabs again
                // from 12.9. The target point is looked up anew, since the tool has moved.
                // dragPhase_ is not reset, so the sweep goes on from where it left off.
                if (down_ && now - strokeSince_ >= current_->stroke) {
                    release(w, lastScreen_);
                    strokeSince_ = now;
                    progress(w);
                    break;
                }
                if (!down_) {
                    if (now - strokeSince_ < kSettle) break;
                    Vec2 s;
                    if (!targetPoint(w, current_->target, s)) {
                        state_ = State::Idle;
                        current_.reset();
                        break;
                    }
                    press(w, s);
                    strokeSince_ = now;
                    progress(w);
                    break;
                }
            }
            // Sweep the area's picture in a zigzag, a stroke every second or so.
            GameObject* area = w.find(current_->over);
            const Camera* cam = w.mainCamera();
            SpriteRenderer* sr = area ? area->GetComponentInChildren<SpriteRenderer>() : nullptr;
            // With nothing to sweep over, the finger rests where it is, and holdDone still ends
            // the drag.
            if (!sr || !cam) break;
            Vec2 mn, mx;
            sr->worldBounds(mn, mx);
            dragPhase_ += static_cast<float>(w.clock().dt());
            // Both factors run from 0.05 to 0.95, which keeps the finger inside the picture's
            // bounds. Across, a full swing back and forth takes about 1.3 seconds of phase; up and
            // down it takes about 9, so the strokes gradually cover the height.
            const float u = 0.5f + 0.45f * std::sin(dragPhase_ * 5.0f);
            const float v = 0.5f + 0.45f * std::sin(dragPhase_ * 0.7f);
            const Vec2 p{mn.x + (mx.x - mn.x) * u, mn.y + (mx.y - mn.y) * v};
            move(w, cam->worldToScreen(Vec3(p, 0)));
            break;
        }
    }

    // Touches restart the first timer but not the second, so tapping that leads nowhere still ends
    // at sceneLimit.
    if (now - lastProgress_ > stuckAfter || now - sceneSince_ > sceneLimit) {
        stuck_ = true;
        std::string waiting = follow_ != Follow::Tables ? "no hint is showing" : "no hint of its table is showing";
        // Later reasons replace earlier ones, from the vaguest to the most exact: a covered target
        // outranks the rule being waited on, which outranks the hint.
        if (GestureHint* h = hint_.get()) waiting = "following the hint " + h->gameObject().path() + " (" + h->Gesture + ")";
        if (current_) waiting = "waiting on \"" + current_->when + "\"";
        if (!covered_.empty()) waiting = covered_;
        stuckReason_ = "scene " + sceneName_ + ": " + waiting;
    }
}

namespace {
// Where along a polyline the finger is after `t` of `total` seconds, at one pace.
Vec2 along(const std::vector<Vec2>& path, double t, double total) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).length();
    float left = total > 0 ? static_cast<float>(std::min(1.0, t / total)) * length : length;
    for (size_t i = 1; i < path.size(); ++i) {
        const float leg = (path[i] - path[i - 1]).length();
        if (left <= leg && leg > 0) return path[i - 1] + (path[i] - path[i - 1]) * (left / leg);
        left -= leg;
    }
    return path.back();
}

bool onScreen(World& w, Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(w.screenWidth) && p.y <= static_cast<float>(w.screenHeight);
}
}  // namespace

// Runs one step of the hint states per call and shares press, release and the timers with the rule
// states. The hint can go away at any step, so h is checked before use.
void AutoPlayer::followHint(World& w, double now) {
    // A child looks a moment at a new hand before copying it.
    constexpr double kReaction = 0.5;
    GestureHint* h = hint_.get();
    switch (state_) {
        case State::Idle: {
            // The easy-taps mode is still playing the last tap out.
            if (follow_ == Follow::Taps && w.pointer().assisting()) return;
            for (GestureHint* shown : GestureHint::shownIn(w)) {
                Vec2 tip;
                // Hints whose fingertip is unknown or off the screen are passed over, and the
                // first usable one is taken.
                if (!shown->fingertip(w, tip) || !onScreen(w, tip)) continue;
                hint_ = shown;
                state_ = State::HintWaiting;
                stateSince_ = now;
                return;
            }
            // Cleared so that the stuck report does not name a hint followed earlier.
            hint_ = nullptr;
            return;
        }
        case State::HintWaiting: {
            if (!h || !h->shown()) {
                state_ = State::Idle;
                return;
            }
            if (now - stateSince_ < kReaction) return;
            const bool tapOnly = follow_ == Follow::Taps;
            // The path is copied at the moment of pressing, so the drag can go on if the hint
            // disappears once touched. In Taps mode it stays empty and the fingertip is used
            // instead.
            path_ = !tapOnly && h->kind() == GestureHint::Kind::Drag ? h->screenPath(w) : std::vector<Vec2>{};
            Vec2 tip;
            if (!path_.empty()) tip = path_.front();
            else if (!h->fingertip(w, tip)) {
                state_ = State::Idle;
                return;
            }
            press(w, tip);
            progress(w);
            stateSince_ = now;
            state_ = !tapOnly && h->kind() == GestureHint::Kind::Drag ? State::HintDragging : State::HintHolding;
            return;
        }
        case State::HintHolding: {
            // A tap lifts on the next frame; a hold stays down as long as the
            // hint's ring takes to fill.
            const double hold = follow_ != Follow::Taps && h && h->kind() == GestureHint::Kind::Hold ? h->HoldSeconds : 0;
            if (now - stateSince_ < hold) return;
            release(w, lastScreen_);
            progress(w);
            state_ = State::Idle;
            return;
        }
        case State::HintDragging: {
            const double travel = h ? h->TravelSeconds : 0;
            const double t = now - stateSince_;
            // The move comes before the time check, so the last one lands on the path's end and
            // the release happens there. If the hint is gone, travel is 0 and the finger jumps to
            // the end and lifts.
            if (path_.size() > 1) move(w, along(path_, t, travel));
            if (t < travel) return;
            release(w, lastScreen_);
            progress(w);
            state_ = State::Idle;
            return;
        }
        default: return;
    }
}

// Call this before play starts, so the rules are there from the first frame. The order matters, as
// pickRule takes the first that applies: closing the ad comes before the review dialog. The second
// rule watches the dialog but presses a button inside it.
void addGlobalAutoplayRules(AutoPlayer& p) {
    AutoPlayer::Rule close;
    close.when = "TestAds/Interstitial/Close";
    close.target = close.when;
    close.delay = 1.0f;
    p.addGlobalRule(close);
    AutoPlayer::Rule later;
    later.when = "ReviewPrompt/Dialog";
    later.target = "ReviewPrompt/Dialog/NotNow";
    p.addGlobalRule(later);
}

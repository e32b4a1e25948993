#pragma once
// The one place a station says which gesture it takes and where: the hint the
// child sees. The hand is drawn from it, the autoplayers play it, and an
// assist mode can turn it into a tap, so what is shown is what works.
//
//   "tap"  - the hand bobs on the target (the hand's own bob);
//   "hold" - the hand presses in and stays down while the ring around the
//            fingertip fills, dot by dot, for HoldSeconds (the time the
//            station needs the finger down); then it lifts and shows it again;
//   "drag" - the hand presses on the tool and travels along Path (points
//            local to the hint, after the fingertip) in TravelSeconds, lifts,
//            and starts again.
//
// The fingertip is the hint's own position: the root of a hand in the world,
// or the drawn fingertip of a hand picture on a canvas. What takes the press
// is whatever a finger there would hit (targetUnder).
//
//   for (GestureHint* h : GestureHint::shownIn(world)) {
//       cb::Vec2 at; h->fingertip(world, at);
//       switch (h->kind()) { case GestureHint::Kind::Hold: ... h->HoldSeconds ...
//                            case GestureHint::Kind::Drag: ... h->screenPath(world) ... }
//   }
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/station/GameComponent.h"

namespace cb {
struct Sprite;
class SpriteRenderer;
class World;
}  // namespace cb

class GestureHint : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<GestureHint>& t);

    enum class Kind { Tap, Hold, Drag };

    std::string Gesture = "tap";
    cb::GameObject* Hand = nullptr;        // the picture that moves (world hands)
    cb::GameObject* Ring = nullptr;        // hold: its children light up one after another
    const cb::Sprite* PressSprite = nullptr;  // the hand pressed down
    float HoldSeconds = 1.5f;
    std::vector<cb::Vec3> Path;  // drag: where the fingertip goes, local to the hint
    float TravelSeconds = 1.2f;  // drag: one pass along Path

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The gesture names the scenes use.
    static bool known(const std::string& gesture) { return gesture == "tap" || gesture == "hold" || gesture == "drag"; }
    /// An unknown name shows (and counts as) a tap.
    Kind kind() const;
    /// Showing to the child now: active, and its hand drawn (not faded out).
    bool shown() const;
    /// Where the finger goes down, in screen pixels (origin bottom-left);
    /// false without a camera for a hand in the world.
    bool fingertip(cb::World& w, cb::Vec2& screen) const;
    /// Drag: the fingertip, then each point of Path, in screen pixels.
    std::vector<cb::Vec2> screenPath(cb::World& w) const;
    /// What a finger at the fingertip would press (null: nothing, e.g. a hold
    /// anywhere on the screen).
    cb::GameObject* targetUnder(cb::World& w) const;

    /// Every hint showing in the active scene, in scene order.
    static std::vector<GestureHint*> shownIn(cb::World& w);
    /// The showing hint whose target is `pressed` (or holds it), or null.
    static GestureHint* shownFor(cb::World& w, const cb::GameObject& pressed);

private:
    cb::Routine ShowHold();
    cb::Routine ShowDrag();
    void rest();
    void press(bool down);
    void lightRing(int upTo);

    cb::SpriteRenderer* handSprite_ = nullptr;
    const cb::Sprite* restSprite_ = nullptr;
    cb::Vec3 restPos_{};
};

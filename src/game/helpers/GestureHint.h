#pragma once
// Says, beside a station's hint, which gesture the station wants, and makes
// the hand show it:
//   "tap"  - the hand bobs on the target (the hand's own bob);
//   "hold" - the hand presses in and stays down while the ring around the
//            fingertip fills, dot by dot, for the time the hold needs; then it
//            lifts and shows it again;
//   "drag" - the hand presses on the tool and travels by `Travel` (local, from
//            the fingertip) to where the tool goes, lifts, and starts again.
// For hold and drag it takes the hand over: the tap bob on the hand is switched off.
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/helpers/GameComponent.h"

namespace cb {
struct Sprite;
class SpriteRenderer;
}  // namespace cb

class GestureHint : public game::GameComponent {
public:
    std::string Gesture = "tap";
    cb::GameObject* Hand = nullptr;        // the picture that moves
    cb::GameObject* Ring = nullptr;        // hold: its children light up one after another
    const cb::Sprite* PressSprite = nullptr;  // the hand pressed down
    float HoldSeconds = 1.5f;
    cb::Vec3 Travel{};
    float TravelSeconds = 1.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The gesture names the scenes use.
    static bool known(const std::string& gesture) { return gesture == "tap" || gesture == "hold" || gesture == "drag"; }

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

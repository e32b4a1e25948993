#pragma once
// The two ways out of a finished cake, the same for every decoration station:
// Next plays the next level, Retry plays this cake again.
#include <string>

namespace cb {
class AudioSource;
class GameObject;
class RectTransform;
}  // namespace cb

namespace game {

class GameComponent;

/// The celebration: confetti, the closing sound and the MREC; the home button
/// goes, so Next and Retry are the only ways on.
void Celebrate(const GameComponent& station, cb::GameObject* confetti, cb::GameObject* homeButton,
               cb::AudioSource* finalSound);

/// Next and Retry come up from below the screen to `anchoredY` in 0.3 s.
void BringInNextAndRetry(cb::RectTransform* next, cb::RectTransform* retry, float anchoredY);

/// Hides the MREC, raises the level, opens `lockKey` (the cake after this one),
/// sets where the selection list opens next time and starts the next level.
/// Without a level manager the level cannot rise: the lock still opens and the
/// game goes back to the main menu. Errors name the `station`'s type.
void FinishWithNext(const GameComponent& station, const std::string& lockKey, float selectionPos);

/// Reports the replay, hides the MREC and plays the line again from `firstScene`.
void FinishWithRetry(const GameComponent& station, const std::string& firstScene);

}  // namespace game

#pragma once
// The cream knife of the creaming stations: four scoops from the bowl, a hop
// to rest on the cake, then a drag tool for the child (CreamKnifeDrag) until
// the paint-to-fill surface says the cake is covered. A finger can paint the
// cake in before the knife is handed over; the knife then never becomes a tool.
//
//   CreamKnifeTool tool_;
//   co_await tool_.arrive(*Plate, *CreamBowl, *Knife, CreamKnife, EnterSound);
//   if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());   // covered already
//   ...
//   void OnComplete() { if (tool_.covered(*Knife)) StartRoutine(OnNextScene()); }
//   Routine OnNextScene() { co_await tool_.leave(*Knife); ... }
#include "engine/routine/Routine.h"

namespace cb {
class AudioSource;
class GameObject;
}  // namespace cb

namespace game {

class CreamKnifeTool {
public:
    /// The creaming stations' entry: the plate slides in (0.4 s), the bowl of
    /// cream hops in beside it (0.5 s), the knife scoops and settles.
    cb::Routine arrive(cb::GameObject& plate, cb::GameObject& bowl, cb::GameObject& knife,
                       cb::GameObject* creamOnBlade, cb::AudioSource* enterSound);
    /// Four quick scoops from the bowl (1.4 s); the cream on the blade grows in.
    cb::Routine scoop(cb::GameObject& knife, cb::GameObject* creamOnBlade);
    /// The hop onto the cake (0.5 s).
    cb::Routine settle(cb::GameObject& knife);
    /// The cake is covered: a breath, then the knife hops off the screen (1 s).
    cb::Routine leave(cb::GameObject& knife);
    /// The entry is over: the knife leaves its group for the world and becomes
    /// a drag tool. False when the cake is covered already: no tool, the
    /// station goes straight on.
    bool handOver(cb::GameObject& knife);
    /// The cake is covered: the tool goes, even from under a holding finger.
    /// True the first time once the knife had been handed over, when the
    /// station leaves; a cover during the entry is left to handOver.
    bool covered(cb::GameObject& knife);

private:
    bool given_ = false;
    bool covered_ = false;
};

}  // namespace game

#pragma once
// The cream knife of the creaming stations: four scoops from the bowl, a hop
// to rest on the cake, then a drag tool for the child (CreamKnifeDrag) until
// the paint-to-fill surface says the cake is covered. A finger can paint the
// cake in before the knife is handed over; the knife then never becomes a tool.
//
//   CreamKnifeTool tool_;
//   tool_.scoop(*Knife, CreamKnife);   co_await Wait(1.4);
//   tool_.settle(*Knife);              co_await Wait(0.5);
//   if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());   // covered already
//   ...
//   void OnComplete() { if (tool_.covered(*Knife)) StartRoutine(OnNextScene()); }
namespace cb {
class GameObject;
}

namespace game {

class CreamKnifeTool {
public:
    /// Four quick scoops from the bowl (1.4 s); the cream on the blade grows in.
    void scoop(cb::GameObject& knife, cb::GameObject* creamOnBlade);
    /// The hop onto the cake (0.5 s).
    void settle(cb::GameObject& knife);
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

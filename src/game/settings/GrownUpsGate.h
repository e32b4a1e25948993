#pragma once
// A small panel that stands before anything that leaves the game: written
// instructions ("Grown-ups: tap seven, two, five", a fresh sequence each
// showing) over large number keys. Only the right keys in the right order
// pass it; any other tap (a wrong key, the close button, beside the card)
// closes it, so a child who cannot read gets nowhere.
//
//   GrownUpsGate::ask(world, [url] { opener.open(url); });
//
// ask() uses the scene's gate, or places the "GrownUpsGate" prefab in it.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "game/station/GameComponent.h"

class GrownUpsGate : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<GrownUpsGate>& t);

    static constexpr const char* kPrefab = "GrownUpsGate";

    cb::Text* Instructions = nullptr;
    int Length = 3;  // numbers to tap

    /// Shows the gate over the world's current scene; `onPass` runs once, only if it is passed.
    /// Null (with a logged warning) when there is no scene or the prefab does not load.
    static GrownUpsGate* ask(cb::World& world, std::function<void()> onPass);

    /// Shows the gate with a fresh sequence; an earlier request still waiting is dropped.
    void Open(std::function<void()> onPass);
    /// A number key (1 to 9).
    void Key(int number);
    /// The close button and taps beside the card.
    void Close();

    bool showing() const;
    const std::vector<int>& sequence() const { return sequence_; }
    /// "Grown-ups: tap seven, two, five"
    static std::string instructionsFor(const std::vector<int>& sequence);

private:
    std::vector<int> sequence_;
    size_t next_ = 0;
    std::function<void()> onPass_;
};

/*
 * Draws a random run of distinct digits, shows it as words and checks each tapped key against the
 * next expected one. ask() gets the panel and hands the callback to Open(), which fills in the
 * sequence, position and callback before the object is activated. Key() moves the position along,
 * and both a wrong key and the last right one go through Close().
 */
#include "game/settings/GrownUpsGate.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/helpers/ScenePanel.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

namespace {
const char* const kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

std::string GrownUpsGate::instructionsFor(const std::vector<int>& sequence) {
    std::string s = "Grown-ups: tap ";
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (i) s += ", ";
        s += kWords[std::clamp(sequence[i], 0, 9)];
    }
    return s;
}

GrownUpsGate* GrownUpsGate::ask(World& w, std::function<void()> onPass) {
    auto* gate = scenePanel<GrownUpsGate>(w, kPrefab, "grown-ups' gate", "; the link stays closed");
    if (!gate) return nullptr;
    gate->Open(std::move(onPass));
    return gate;
}

void GrownUpsGate::Open(std::function<void()> onPass) {
    // Different numbers each time, none repeated, so the words must be read.
    std::vector<int> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    sequence_.clear();
    // The pool holds nine digits and each draw removes one, so a longer sequence would run it
    // empty.
    const int n = std::clamp(Length, 1, 9);
    for (int i = 0; i < n; ++i) {
        const int pick = world().random().range(static_cast<int>(pool.size()));
        sequence_.push_back(pool[static_cast<size_t>(pick)]);
        pool.erase(pool.begin() + pick);
    }
    next_ = 0;
    onPass_ = std::move(onPass);
    if (Instructions) Instructions->text = instructionsFor(sequence_);
    gameObject().SetActive(true);
}

void GrownUpsGate::Key(int number) {
    if (!showing()) return;
    if (next_ >= sequence_.size() || number != sequence_[next_]) {
        Close();
        return;
    }
    if (++next_ < sequence_.size()) return;
    // Moved out first because Close() empties onPass_. It runs last, so a callback that opens the
    // gate again is not closed straight after.
    auto pass = std::exchange(onPass_, {});
    Close();
    if (pass) pass();
}

void GrownUpsGate::Close() {
    onPass_ = {};
    next_ = 0;
    gameObject().SetActive(false);
}

// An active panel without a callback does not count as showing, so Key() ignores its taps.
bool GrownUpsGate::showing() const { return gameObject().activeSelf() && onPass_ != nullptr; }

void GrownUpsGate::describe(cb::TypeBuilder<GrownUpsGate>& t) {
    t.field("Instructions", &GrownUpsGate::Instructions)
        .field("Length", &GrownUpsGate::Length)
        .method("Key", &GrownUpsGate::Key)
        .method("Close", &GrownUpsGate::Close);
}

#pragma once
// The review prompt a family app may show: never to the child.
//
//   FamilyReview review(dialog, store, ads, gate, FamilyReview::Rules{}, earned, today);
//   services.review = &review;
//
// - The game's own moments (request(), a cake finished) show nothing: a
//   question in words over the game is lost on a child who cannot read, and
//   a tap on it leaves the game.
// - A grown-up asks through the settings' rate button (requestFromSettings):
//   behind the grown-ups' gate, the rating dialog shows when one is due, and
//   the store page otherwise.
// - Due: `earned()` says the player has played enough (the game counts its
//   cakes), no ad besides the banner is on screen, and the last ask is at
//   least `quietDays` days back. The day of the ask is kept in the progress
//   store under `dayKey`, so the quiet time lasts across launches.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/LinkGate.h"
#include "engine/services/Services.h"

namespace cb {

class PrefsStore;

class FamilyReview : public ReviewPrompt {
public:
    struct Rules {
        int quietDays = 90;
        std::string dayKey = "ReviewAskedDay";
    };

    /// Everything given must outlive this layer. `today` counts whole days
    /// (days since 1970 by default).
    FamilyReview(ReviewPrompt& inner, PrefsStore& store, Ads& ads, LinkGate& gate, Rules rules,
                 std::function<bool()> earned, std::function<int64_t()> today = daysSinceEpoch);

    void request() override;
    void requestFromSettings(std::function<void()> otherwise) override;

    /// Whether the rating dialog would be asked now.
    bool due() const;
    static int64_t daysSinceEpoch();

private:
    ReviewPrompt& inner_;
    PrefsStore& store_;
    Ads& ads_;
    LinkGate& gate_;
    Rules rules_;
    std::function<bool()> earned_;
    std::function<int64_t()> today_;
};

}  // namespace cb

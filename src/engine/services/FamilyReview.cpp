/*
 * Puts a grown-ups' gate and a quiet time in front of a rating prompt. The decision is made inside
 * the gated action, so ad state, play earned and stored day are read when that action runs, not
 * when the button is tapped. It then either stores today and asks the inner prompt, or calls the
 * fallback.
 */
#include "engine/services/FamilyReview.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/services/PrefsStore.h"

namespace cb {

FamilyReview::FamilyReview(ReviewPrompt& inner, PrefsStore& store, Ads& ads, LinkGate& gate, Rules rules,
                           std::function<bool()> earned, std::function<int64_t()> today)
    : inner_(inner),
      store_(store),
      ads_(ads),
      gate_(gate),
      rules_(std::move(rules)),
      earned_(std::move(earned)),
      today_(std::move(today)) {}

int64_t FamilyReview::daysSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<days>(system_clock::now().time_since_epoch()).count();
}

bool FamilyReview::due() const {
    if (!earned_ || !earned_() || ads_.adOnScreen()) return false;
    if (!store_.HasKey(rules_.dayKey)) return true;
    // Asked on day 20000 with 90 quiet days: day 20089 gives 89 and is refused, day 20090 gives 90
    // and is due.
    const int64_t since = today_() - store_.GetInt(rules_.dayKey);
    // A day ahead of today was written under a wrong clock: the quiet time
    // counts from today instead (requestFromSettings writes it so).
    return since >= rules_.quietDays;
}

void FamilyReview::request() { log::debug("review: not asked of the child (the settings' rate button asks a grown-up)"); }

void FamilyReview::requestFromSettings(std::function<void()> otherwise) {
    gate_.guard([this, otherwise = std::move(otherwise)] {
        if (!due()) {
            if (store_.HasKey(rules_.dayKey) && store_.GetInt(rules_.dayKey) > today_())
                store_.SetInt(rules_.dayKey, static_cast<int>(today_()));
            if (otherwise) otherwise();
            return;
        }
        // Stored before the prompt is called, so the quiet time starts whether or not a dialog
        // appears.
        store_.SetInt(rules_.dayKey, static_cast<int>(today_()));
        log::info("review: asked");
        inner_.request();
    });
}

}  // namespace cb

// The rating dialog of a family app: never shown for the game's own moments,
// asked only of a grown-up behind the gate, after enough play, with no ad on
// screen, and then not again for the quiet days.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/services/FamilyReview.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/RecordingServices.h"

using cb::FamilyReview;

namespace {

// Puts a FamilyReview on recording services, an in-memory store and a gate that answers at once,
// so each test can set the conditions and count what was shown. The game's own moments go through
// request(), a grown-up's tap through rate(), which passes the gate first. The tests share the
// idea that the stored day of the last ask decides whether the next tap brings the dialog or the
// store page.
struct Review {
    cb::RecordingReviewPrompt dialog;
    cb::RecordingAds ads;
    std::unique_ptr<cb::PrefsStore> store = cb::PrefsStore::inMemory();
    cb::LinkGate gate;
    bool earned = true;
    int64_t today = 20000;
    bool gatePassed = true;
    int gateShown = 0;
    // Declared after the dialog, store, ads and gate it is given, since members are initialised in
    // order of declaration. The two lambdas read earned and today when called, so a test can
    // change them after construction.
    FamilyReview review{dialog, *store, ads, gate, FamilyReview::Rules{}, [this] { return earned; },
                        [this] { return today; }};
    Review() {
        // Stands in for the grown-up's answer: pass runs at once, or is dropped as if the gate had
        // been tapped away.
        gate.setShow([this](std::function<void()> pass) {
            ++gateShown;
            if (gatePassed) pass();
        });
    }
    /// The settings' rate button: true when the store page opened instead of the dialog.
    bool rate() {
        // The callback writes to this local, so it has to run before requestFromSettings returns.
        // False means the dialog or nothing at all; dialog.requests tells the two apart.
        bool storePage = false;
        review.requestFromSettings([&] { storePage = true; });
        return storePage;
    }
};

}  // namespace

TEST(FamilyReview, TheGamesOwnMomentsShowNothing) {
    Review s;
    for (int i = 0; i < 10; ++i) s.review.request();
    EXPECT_EQ(s.dialog.requests, 0);
    EXPECT_EQ(s.gateShown, 0) << "not even the gate pops up over the child's game";
}

TEST(FamilyReview, AGrownUpIsAskedOnceInALongWhileAndOtherwiseGetsTheStorePage) {
    struct Case {
        const char* what;
        bool earned;
        bool mrec;
        std::optional<int> askedDay;  // stored before
        bool dialog;                  // else the store page
        std::optional<int> dayAfter;
    };
    const int today = 20000;
    // The quiet time is 90 days: with today at 20000, a last ask on day 19911 still gives the
    // store page and stays stored, while 19910 brings the dialog and stores 20000. A stored 20400
    // lies ahead of today, so it is pulled back to 20000 without a dialog.
    const Case cases[] = {
        {"enough cakes, never asked", true, false, {}, true, today},
        {"not enough cakes yet", false, false, {}, false, {}},
        {"an MREC is on screen", true, true, {}, false, {}},
        {"asked 89 days ago", true, false, today - 89, false, today - 89},
        {"asked 90 days ago", true, false, today - 90, true, today},
        {"a day ahead of today (a wrong clock then): counted from today", true, false, today + 400, false, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Review s;
        s.today = today;
        s.earned = c.earned;
        if (c.mrec) s.ads.showMrec();
        if (c.askedDay) s.store->SetInt("ReviewAskedDay", *c.askedDay);
        EXPECT_EQ(s.rate(), !c.dialog);
        EXPECT_EQ(s.dialog.requests, c.dialog ? 1 : 0);
        EXPECT_EQ(s.gateShown, 1);
        // With no earlier ask and no dialog the key must stay absent, not merely hold 0.
        if (c.dayAfter) EXPECT_EQ(s.store->GetInt("ReviewAskedDay"), *c.dayAfter);
        else EXPECT_FALSE(s.store->HasKey("ReviewAskedDay"));
    }
}

TEST(FamilyReview, NothingHappensUntilTheGateIsPassedAndTheQuietTimeFollowsTheAsk) {
    Review s;
    s.gatePassed = false;
    EXPECT_FALSE(s.rate());
    EXPECT_EQ(s.dialog.requests, 0);
    EXPECT_FALSE(s.store->HasKey("ReviewAskedDay")) << "a child who taps the gate away uses up no ask";

    s.gatePassed = true;
    EXPECT_FALSE(s.rate()) << "the dialog";
    EXPECT_TRUE(s.rate()) << "the same day again: the store page";
    s.today += 90;
    EXPECT_FALSE(s.rate()) << "ninety days on: the dialog again";
    EXPECT_EQ(s.dialog.requests, 2);
}

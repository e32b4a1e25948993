// The grown-ups' gate before every link out: the right numbers in order pass
// it, anything else closes it, and a toddler's random taps never get through.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/services/FamilyAds.h"
#include "engine/services/GatedUrlOpener.h"
#include "engine/services/LinkGate.h"
#include "engine/scene/GameObject.h"
#include "game/corner/GrownUpsCorner.h"
#include "game/settings/GrownUpsGate.h"
#include "support/Harness.h"

namespace {

// The game's services with every link out behind the gate, as the program sets them up.
struct Gated {
    // Must stay above url: members are built in the order they are declared, and url is built with
    // a reference to this gate.
    cb::LinkGate gate;
    cb::GatedUrlOpener url;
    cb::FamilyAds ads;
    // Wraps the Harness's own url and ads services instead of replacing them. What passes the gate
    // still ends up in their records, so the tests read h.services().url.opened and
    // h.services().ads.calls to see what really went out. The lambdas hold h by reference, so the
    // Harness has to outlive this object.
    explicit Gated(Harness& h)
        : url(h.services().url, gate), ads(h.services().ads, {}, [&h] { return h.world().time(); }) {
        // The request goes through the corner and not straight to the gate, and pass is what lets
        // the waiting link go on. From inside the open corner the same route lets a link out
        // without asking again.
        gate.setShow([&h](std::function<void()> pass) { GrownUpsCorner::askBeforeLinkOut(h.world(), std::move(pass)); });
        ads.guardLinksWith(&gate);
        // From here on the game's own code finds the gated services.
        h.services().services.url = &url;
        h.services().services.ads = &ads;
    }
};

// Null before the first ask and again after closing, so the tests use it to say that nothing is
// being asked.
GrownUpsGate* shownGate(Harness& h) {
    auto* g = h.world().activeScene()->root().GetComponentInChildren<GrownUpsGate>(true);
    return g && g->showing() ? g : nullptr;
}

void tapKey(Harness& h, int n) { h.tap("GrownUpsGate/Card/Key" + std::to_string(n)); }

// Gives the lowest key that is not the one expected at this place: 2 if a 1 is expected, otherwise
// 1. It is wrong for this place only and may well be right for a later one. at must lie within the
// sequence.
int wrongKey(const std::vector<int>& seq, size_t at) {
    int n = 1;
    while (n == seq[at]) ++n;
    return n;
}

// Taps a point given in screen pixels, whatever lies there, unlike h.tap, which goes by an
// object's path. The camera turns the pixel into the world position that the press and the release
// both use.
void tapScreen(Harness& h, cb::Vec2 pixel) {
    h.toScreen({0, 0});  // makes sure there is a camera to aim with
    const cb::Vec2 at = h.world().mainCamera()->screenToWorld(pixel).xy();
    h.pressAt(at);
    h.releaseAt(at);
}

// A picture of what the child sees, for looking at (CB_RENDER_SHOTS=DIR).
void shoot(Harness& h, const std::string& file) {
    std::string why;
    auto backend = cb::makeHeadlessBackend(h.world().screenWidth, h.world().screenHeight,
                                           h.world().assets().font("Quicksand-Bold")->file, why);
    ASSERT_TRUE(backend) << why;
    // The World only borrows this renderer for one frame. It is taken off again before the first
    // check that can return early, so the World is not left pointing at a backend that goes away
    // with this function.
    h.world().setRenderer(&backend->renderer());
    h.runFrames(1);
    SDL_Surface* px = backend->renderer().readPixels();
    h.world().setRenderer(nullptr);
    ASSERT_NE(px, nullptr);
    IMG_SavePNG(px, file.c_str());
    // readPixels hands over a surface that this function has to free.
    SDL_FreeSurface(px);
}

}  // namespace

TEST(GrownUpsGate, OnlyTheWrittenNumbersInOrderPassIt) {
    struct Case { const char* what; int rightKeys; const char* then; bool passes; };
    // Each case first taps rightKeys correct keys and then does what then says. With the sequence
    // 7, 2, 5 the wrong second key case taps 7, and as 2 is expected next, wrongKey picks 1.
    const Case cases[] = {
        {"all three right", 3, "", true},
        {"a wrong second key", 1, "wrong", false},
        {"a wrong first key", 0, "wrong", false},
        {"the close button", 2, "GrownUpsGate/Card/Close", false},
        {"a tap beside the card", 1, "beside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        int passed = 0;
        GrownUpsGate* gate = GrownUpsGate::ask(h.world(), [&] { ++passed; });
        ASSERT_NE(gate, nullptr);
        h.runFrames(1);
        // Copied because the numbers are used again after the gate has closed.
        const std::vector<int> seq = gate->sequence();
        ASSERT_EQ(seq.size(), 3u);
        EXPECT_EQ(gate->Instructions->text, GrownUpsGate::instructionsFor(seq));
        for (int i = 0; i < c.rightKeys; ++i) tapKey(h, seq[static_cast<size_t>(i)]);
        const std::string then = c.then;
        if (then == "wrong") {
            // rightKeys is also the index of the next number expected, as the sequence counts from
            // 0.
            tapKey(h, wrongKey(seq, static_cast<size_t>(c.rightKeys)));
        } else if (then == "beside") {
            // A point near the corner of the screen, clear of the card.
            tapScreen(h, {20, 20});
        } else if (!then.empty()) {
            h.tap(then);
        }
        EXPECT_EQ(passed, c.passes ? 1 : 0);
        EXPECT_FALSE(gate->showing());
        EXPECT_FALSE(h.find("GrownUpsGate")->activeSelf());
        // Keys pressed after it closed do nothing.
        for (int n : seq) gate->Key(n);
        // In the passing case the whole right sequence has just been given a second time, so this
        // also shows that one showing cannot pass twice. Key is called directly there because a
        // closed gate has no keys on screen to tap.
        EXPECT_EQ(passed, c.passes ? 1 : 0);
    }
}

TEST(GrownUpsGate, EachShowingAsksForOtherNumbersInWords) {
    EXPECT_EQ(GrownUpsGate::instructionsFor({7, 2, 5}), "Grown-ups: tap seven, two, five");
    Harness h;
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 20; ++i) {
        GrownUpsGate* gate = GrownUpsGate::ask(h.world(), [] {});
        ASSERT_NE(gate, nullptr);
        const std::vector<int> seq = gate->sequence();
        // A set drops repeats, so equal sizes mean that the numbers are all different.
        EXPECT_EQ(std::set<int>(seq.begin(), seq.end()).size(), seq.size()) << "no number twice";
        for (int n : seq) EXPECT_TRUE(n >= 1 && n <= 9);
        seen.insert(seq);
        // Closes this showing so that the next ask starts a new one.
        gate->Close();
    }
    // Three different numbers from nine in order make 9 x 8 x 7 = 504 sequences, so a repeat among
    // 20 showings can happen by chance. At least 16 different ones are asked for, which leaves
    // room for four repeats.
    EXPECT_GT(seen.size(), 15u);
    EXPECT_EQ(h.world().activeScene()->root().GetComponentsInChildren<GrownUpsGate>(true).size(), 1u)
        << "one gate per scene, shown again";
}

TEST(GrownUpsGate, TheRatePageAndThePrivacyPageWaitForIt) {
    Harness h("Mainmenu");
    Gated gated(h);
    h.runFor(0.5);
    h.tap("UI/Settings");
    h.runFor(0.5);

    h.tap("UI/SettingsPanel/Pop/Rate");
    GrownUpsGate* gate = shownGate(h);
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(h.services().url.opened.empty()) << "nothing leaves before a grown-up answers";
    // A single wrong key closes the gate and drops the waiting link; the Rate button has to be
    // tapped again to get a new question.
    tapKey(h, wrongKey(gate->sequence(), 0));
    EXPECT_EQ(shownGate(h), nullptr);
    EXPECT_TRUE(h.services().url.opened.empty());

    h.tap("UI/SettingsPanel/Pop/Rate");
    gate = shownGate(h);
    ASSERT_NE(gate, nullptr);
    if (const char* dir = std::getenv("CB_RENDER_SHOTS")) shoot(h, std::string(dir) + "/grownups_gate.png");
    // Loops over a copy, since the taps themselves change the gate's state. The same holds for the
    // loops below.
    for (int n : std::vector<int>(gate->sequence())) tapKey(h, n);
    // Exactly one, so the request given up earlier was not kept and opened along with this one.
    ASSERT_EQ(h.services().url.opened.size(), 1u);

    h.tap("UI/SettingsPanel/Pop/Privacy");
    gate = shownGate(h);
    ASSERT_NE(gate, nullptr);
    // The privacy page goes out through the ads service and not the url opener, so this is the
    // second route that the gate has to hold.
    EXPECT_EQ(std::count(h.services().ads.calls.begin(), h.services().ads.calls.end(), "openPrivacyPolicy"), 0);
    for (int n : std::vector<int>(gate->sequence())) tapKey(h, n);
    EXPECT_EQ(std::count(h.services().ads.calls.begin(), h.services().ads.calls.end(), "openPrivacyPolicy"), 1);

    // The grown-ups' corner is behind the gate already: its privacy button
    // opens the page without asking a second time.
    h.tap("UI/SettingsPanel/Pop/GrownUps");
    gate = shownGate(h);
    ASSERT_NE(gate, nullptr);
    for (int n : std::vector<int>(gate->sequence())) tapKey(h, n);
    ASSERT_TRUE(h.find("GrownUpsCorner")->activeInHierarchy());
    h.tap("GrownUpsCorner/Card/Privacy");
    EXPECT_EQ(shownGate(h), nullptr) << "the corner's privacy button asked for the gate again";
    // The count goes from 1 to 2: one opening after the gate and one straight from the corner.
    EXPECT_EQ(std::count(h.services().ads.calls.begin(), h.services().ads.calls.end(), "openPrivacyPolicy"), 2);
}

TEST(GrownUpsGate, TenThousandSessionsOfRandomTapsNeverPass) {
    Harness h;
    // A fixed seed, so the random taps do not change from run to run and a failure can be
    // repeated.
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<float> x(0, static_cast<float>(h.world().screenWidth));
    std::uniform_real_distribution<float> y(0, static_cast<float>(h.world().screenHeight));
    int passes = 0, taps = 0;
    for (int session = 0; session < 10000; ++session) {
        GrownUpsGate* gate = GrownUpsGate::ask(h.world(), [&] { ++passes; });
        ASSERT_NE(gate, nullptr);
        // At most 30 taps a session, ending early once a tap closes the gate.
        for (int t = 0; t < 30 && gate->showing(); ++t, ++taps) tapScreen(h, {x(rng), y(rng)});
        // For sessions whose taps all left the gate open, so that the next one begins with a new
        // showing.
        gate->Close();
    }
    EXPECT_EQ(passes, 0);
    // Guards the zero above from meaning nothing: more taps than sessions shows that the gate was
    // really open and often outlasted the first tap.
    EXPECT_GT(taps, 10000);
}

// The privacy page shipped with the game: the address the settings open is a
// page of the build itself, it opens only behind the grown-ups' gate, and it
// says what the game keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/platform/LocalServices.h"
#include "engine/services/FamilyAds.h"
#include "engine/services/local/LocalAds.h"
#include "game/GameConfig.h"
#include "support/Harness.h"

// Checks the privacy page from two sides: the first test turns the assets folder into an address,
// opens the matching file from disk and looks for the sentences it must contain. The second wires
// an ads provider, a link gate and a recording URL service together, then follows one request
// through them: asking for the policy only hands the gate a callback, and running that callback
// opens the address.
TEST(PrivacyPage, IsAPageOfTheBuildThatSaysWhatTheGameKeeps) {
    cb::Assets assets;
    const std::string url = game::config::privacyPageAddress(assets.dir());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_TRUE(cb::openableAddress(url)) << url;
    const std::filesystem::path file = std::filesystem::absolute(assets.dir()) / "pages" / "privacy.html";
    EXPECT_EQ(url, "file://" + file.generic_string()) << "the build's folder has plain characters only";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream page;
    page << in.rdbuf();
    for (const char* says : {"Progress", "Pictures of finished cakes", "on this device only", "sends nothing",
                             "What the game sends</h2>\n<p>Nothing."})
        EXPECT_NE(page.str().find(says), std::string::npos) << says;
}

TEST(PrivacyPage, OpensOnlyOnceAGrownUpPassesTheGate) {
    Harness h;
    cb::LocalAds provider(game::config::localAds(cb::Assets().dir()));
    provider.attach(h.world());
    cb::FamilyAds ads(provider, {}, [] { return 0.0; });
    cb::LinkGate gate;
    std::function<void()> waiting;
    gate.setShow([&](std::function<void()> pass) { waiting = std::move(pass); });
    ads.guardLinksWith(&gate);

    ads.openPrivacyPolicy();
    EXPECT_TRUE(h.services().url.opened.empty()) << "nothing before the gate is passed";
    // Must hold before the call below, since calling an empty std::function throws instead of
    // failing the test neatly.
    ASSERT_TRUE(waiting);
    waiting();
    ASSERT_EQ(h.services().url.opened.size(), 1u);
    EXPECT_EQ(h.services().url.opened[0], game::config::privacyPageAddress(cb::Assets().dir()));
}

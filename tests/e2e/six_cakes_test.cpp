// From a fresh install, the autoplay player finishes the six cakes of the level
// table in a row, each through Next: every line's scenes in order, the store
// after every cake, what the selection screen opens after every cake, every
// progression event and every ad call; then Play starts the first cake again.
// The ads go through the family rules, as in the game. Each cake leaves its
// picture in the album, drawn as the program draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/AutoPlayer.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/FamilyAds.h"
#include "engine/scene/GameObject.h"
#include "game/flow/SelectionObj.h"
#include "support/Harness.h"
#include "support/PlayRecord.h"
#include "engine/store_test_util.h"

using cb::test::prefixed;
using cb::test::scenesLoaded;

namespace {
using Store = std::map<std::string, int>;

Store snapshot(const cb::PrefsStore& s) {
    Store out;
    for (const std::string& k : s.keys()) out[k] = s.GetInt(k);
    return out;
}

std::vector<std::string> dollLine(const std::string& decoration) {
    return {"1.Dollpondant",   "LoadingScene",        "BatterMake",   "LoadingScene", "OvenBake",
            "LoadingScene",    "2.DollCakeCream",     "LoadingScene", "3.BlueDollDressShape",
            "LoadingScene",    decoration,            "LoadingScene"};
}

struct Cake {
    std::vector<std::string> scenes;  // from its first scene to the loading screen its Next opens
    const char* lock;                 // the lock its Next opens
};

const std::vector<Cake>& cakes() {
    static const std::vector<Cake> all{
        {{"1.CaramelMaking", "LoadingScene", "2.CaramelCone", "LoadingScene", "BatterMake", "LoadingScene", "OvenBake",
          "LoadingScene", "3.CaramelCreamCake", "LoadingScene", "4.CreamDecor", "LoadingScene"},
         "PinkDollLock"},
        {dollLine("4.PinkDollDecor"), "StrawberryLock"},
        {{"1.StrawberryCut", "LoadingScene", "2.StrawberryBlend", "LoadingScene", "BatterMake", "LoadingScene",
          "OvenBake", "LoadingScene", "3.StrawberryDecor", "LoadingScene"},
         "BlueDollLock"},
        {dollLine("6.BlueDollDecor"), "YellowDollLock"},
        {dollLine("5.YellowDollDecor"), "Yellow2DollLock"},
        {dollLine("5.Yellow2DollDecor"), "Yellow2DollLock"},
    };
    return all;
}

// Which of the selection screen's six cakes show open for this store.
std::vector<bool> openOnSelection(const Store& store) {
    Harness h;
    for (const auto& [k, v] : store) h.services().store.SetInt(k, v);
    h.world().loadSceneNow("Selection");
    h.runFrames(2);
    std::vector<bool> open;
    auto* selection = h.world().activeScene()->root().GetComponentInChildren<SelectionObj>(true);
    if (!selection) return open;
    for (cb::GameObject* g : selection->AllCake) open.push_back(g && g->activeInHierarchy());
    return open;
}

// The provider of the harness, noting the game time of every interstitial it is asked to show.
struct TimedAds : cb::RecordingAds {
    std::function<double()> now;
    std::vector<double> interstitialsAt;
    void showInterstitial(const std::string& placement) override {
        interstitialsAt.push_back(now());
        RecordingAds::showInterstitial(placement);
    }
};
}  // namespace

TEST(SixCakes, EveryCakeInTurnThroughNextThenTheFirstAgain) {
    Harness h("Splash");
    TimedAds provider;  // always ready, like the test ads
    provider.now = [&] { return h.world().time(); };
    provider.journal = &h.services().journal;
    cb::FamilyAds family(provider, {}, provider.now);
    h.services().services.ads = &family;
    cb::storetest::TempDir data;
    const std::string albumDir = data.path() + "/MyCakes";
    cb::PictureAlbum album(albumDir, &h.services().store);
    h.services().services.album = &album;
    std::string why;
    std::unique_ptr<cb::Backend> screen = cb::makeHeadlessBackend(1920, 1080, "", why);
    ASSERT_TRUE(screen) << why;
    h.world().setSnapshotRenderer(&screen->renderer());
    AutoPlayer p(6);
    std::vector<Store> after;  // the store right after each cake's Next
    int shown = 0;
    while (!p.finished() && !p.stuck() && h.world().time() < 6 * 900) {
        p.beforeFrame(h.world());
        h.runFrames(1);
        const cb::PrefsStore& s = h.services().store;
        if (s.GetInt("VisibleLevels") > shown + 1 && s.HasKey("VisibleLevels")) {
            shown = s.GetInt("VisibleLevels") - 1;
            after.push_back(snapshot(s));
        }
    }
    ASSERT_TRUE(p.finished()) << (p.stuck() ? p.stuckReason() : "out of time");
    ASSERT_EQ(after.size(), 6u);

    // Past the last Next, the level index is back at the first cake.
    ASSERT_TRUE(h.runUntil([&] { return h.scene() == "1.CaramelMaking"; }, 30));

    std::vector<std::string> line{"Splash", "Mainmenu", "LoadingScene"};
    for (const Cake& c : cakes()) line.insert(line.end(), c.scenes.begin(), c.scenes.end());
    line.push_back("1.CaramelMaking");
    EXPECT_EQ(scenesLoaded(h), line);
    EXPECT_TRUE(h.log().texts(cb::LogLevel::Error).empty())
        << ::testing::PrintToString(h.log().texts(cb::LogLevel::Error));

    Store expected{{"firsttime", 1}, {"Sound", 1}, {"Vib", 1}};
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE("after cake " + std::to_string(k + 1));
        expected["VisibleLevels"] = static_cast<int>(k) + 2;
        expected["Levels"] = static_cast<int>(k + 1) % 6;
        expected[cakes()[k].lock] = 1;
        expected["AlbumNext"] = static_cast<int>(k) + 1;  // the album's record: one picture a cake
        EXPECT_EQ(after[k], expected);
        // Below level 6 the cakes up to "Levels" open; from 6 on every cake.
        std::vector<bool> open(6);
        for (size_t i = 0; i < 6; ++i) open[i] = expected["VisibleLevels"] >= 6 || static_cast<int>(i) <= expected["Levels"];
        EXPECT_EQ(openOnSelection(after[k]), open);
    }

    std::vector<std::vector<std::string>> events;
    for (int level = 1; level <= 6; ++level) {
        events.push_back({"Progression", "Level_" + std::to_string(level), "Start"});
        events.push_back({"Progression", "Level_" + std::to_string(level), "Complete"});
    }
    events.push_back({"Progression", "Level_7", "Start"});
    EXPECT_EQ(cb::test::progression(h), events);

    // The family rules hold the always-ready provider back: none in the first
    // three minutes, then at most one every three minutes of game time, each at
    // a loading screen; each cake's MREC hidden by Next.
    const std::vector<std::string> ads = prefixed(h.services().journal, "ads.");
    int mrecs = 0, mrecsHidden = 0;
    for (const std::string& a : ads) {
        mrecs += a == "showMrec";
        mrecsHidden += a == "hideMrec";
    }
    const std::vector<double>& at = provider.interstitialsAt;
    ASSERT_FALSE(at.empty()) << "six cakes take longer than three minutes";
    EXPECT_GE(at.front(), 180.0);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 180.0) << "interstitial " << i;
    EXPECT_LE(at.size(), static_cast<size_t>(h.world().time() / 180.0));
    EXPECT_EQ(std::count(ads.begin(), ads.end(), "showInterstitial:SceneComplete"), static_cast<long>(at.size()));
    EXPECT_EQ(mrecs, 6);
    EXPECT_GE(mrecsHidden, 6);

    // Six pictures, of six different cakes, and a new run finds the same.
    album.flush();
    const std::vector<std::string> kept = album.pictures();
    ASSERT_EQ(kept.size(), 6u);
    std::vector<SDL_Surface*> pics;
    for (const std::string& f : kept) {
        pics.push_back(cb::decodePicture(f, why));
        ASSERT_TRUE(pics.back()) << f << ": " << why;
    }
    for (size_t a = 0; a < pics.size(); ++a)
        for (size_t b = a + 1; b < pics.size(); ++b) {
            const bool sameSize = pics[a]->w == pics[b]->w && pics[a]->h == pics[b]->h;
            EXPECT_FALSE(sameSize && std::memcmp(pics[a]->pixels, pics[b]->pixels,
                                                 static_cast<size_t>(pics[a]->pitch * pics[a]->h)) == 0)
                << kept[a] << " and " << kept[b] << " are the same picture";
        }
    for (SDL_Surface* p : pics) SDL_FreeSurface(p);
    EXPECT_EQ(cb::PictureAlbum(albumDir, &h.services().store).pictures(), kept);
    h.world().setSnapshotRenderer(nullptr);
}

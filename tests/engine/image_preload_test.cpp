// Pictures decoded ahead: what a scene file names (its prefabs' pictures too),
// handed out once each, with failures and unqueued files left to the caller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/ImagePreload.h"

namespace {
bool names(const std::vector<std::string>& files, const std::string& tail) {
    return std::any_of(files.begin(), files.end(),
                       [&](const std::string& f) { return f.size() >= tail.size() && f.ends_with(tail); });
}
}  // namespace

TEST(ImagePreload, SceneFilesIncludeTheirPrefabsPictures) {
    cb::Assets assets;
    const std::vector<std::string> splash = assets.spriteFilesOf("Splash");
    EXPECT_TRUE(names(splash, "sprites/flow/splash_bg.png"));
    EXPECT_TRUE(names(splash, "sprites/flow/logo_cake.png"));
    EXPECT_TRUE(names(assets.spriteFilesOf("OvenBake"), "sprites/common/hand_hint.png")) << "from the HandHint prefab";
    EXPECT_TRUE(assets.spriteFilesOf("NoSuchScene").empty());
}

TEST(ImagePreload, DecodesOnceAndHandsEachFileOutOnce) {
    cb::Assets assets;
    const std::string bg = assets.sprite("flow/splash_bg")->file, logo = assets.sprite("flow/logo_cake")->file;
    const std::string missing = assets.dir() + "/sprites/flow/no_such_picture.png";
    cb::ImagePreload p;
    p.start({bg, logo, missing});
    p.start({bg});  // asked twice: still one decode, one hand-out
    SDL_Surface* s = p.take(bg).surface;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, assets.sprite("flow/splash_bg")->width);
    SDL_FreeSurface(s);
    EXPECT_FALSE(p.take(bg)) << "handed out once";
    EXPECT_FALSE(p.take(missing)) << "a file that does not decode is the caller's to report";
    EXPECT_FALSE(p.take("never/queued.png"));
    p.clear();  // frees the logo nobody took
    EXPECT_FALSE(p.take(logo));
}

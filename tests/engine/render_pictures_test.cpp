// Pictures on the renderer's side of a scene change: released with the last
// scene that uses them, kept by objects that survive the load.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

namespace {

std::unique_ptr<Backend> headless(int w, int h) {
    std::string why;
    auto b = makeHeadlessBackend(w, h, "", why);
    EXPECT_TRUE(b) << why;
    return b;
}

GameObject* spriteObject(Scene& s, const char* name, const Sprite* sp) {
    GameObject* g = s.root().createChild(name);
    addComp<SpriteRenderer>(g, "SpriteRenderer")->sprite = sp;
    return g;
}

void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0 / 60);
}

}  // namespace

TEST(RenderPictures, ReleasedWithTheirLastSceneKeptByObjectsThatSurviveTheLoad) {
    cbtest::TempDir dir;
    auto kept = cbtest::solidSprite(dir.path / "kept.png", 64, 64, 200, 40, 40);
    auto left = cbtest::solidSprite(dir.path / "left.png", 64, 64, 40, 200, 40);
    auto shared = cbtest::solidSprite(dir.path / "shared.png", 64, 64, 40, 40, 200);
    auto backend = headless(320, 180);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();

    World w;
    w.setRenderer(&r);
    Scene& first = w.newEmptyScene("First");
    addComp<Camera>(first.root().createChild("Main Camera"), "Camera");
    GameObject* survivor = spriteObject(first, "Survivor", kept.get());
    spriteObject(first, "Leaves", left.get());
    GameObject* hidden = spriteObject(first, "HiddenSurvivor", shared.get());
    frames(w, 1);
    for (const auto* sp : {kept.get(), left.get(), shared.get()})
        EXPECT_GT(r.pictureSize(sp->file).w, 0) << sp->file << " drawn in the first scene";

    // One kept object is drawn, one is inactive: both keep their pictures.
    w.DontDestroyOnLoad(*survivor);
    w.DontDestroyOnLoad(*hidden);
    hidden->SetActive(false);
    Scene& second = w.newEmptyScene("Second");
    addComp<Camera>(second.root().createChild("Main Camera"), "Camera");
    frames(w, 1);
    EXPECT_GT(r.pictureSize(kept->file).w, 0);
    EXPECT_GT(r.pictureSize(shared->file).w, 0) << "an inactive kept object still holds its picture";
    EXPECT_EQ(r.pictureSize(left->file).w, 0) << "its only scene is gone";
    EXPECT_EQ(r.stats().textures, 2);

    // A released picture comes back when something draws it again.
    spriteObject(second, "Back", left.get());
    frames(w, 1);
    EXPECT_GT(r.pictureSize(left->file).w, 0);
}

// A picture drawn larger than its file is made at the size it is drawn too, up
// to half again its file's size: a copy the renderer scales is blended through
// temporary surfaces every frame.
TEST(RenderPictures, MadeAtTheirDrawnSizeAboveTheFileUpToHalfAgain) {
    cbtest::TempDir dir;
    auto sp = cbtest::solidSprite(dir.path / "small.png", 64, 64, 200, 40, 40);
    auto backend = headless(640, 360);
    ASSERT_TRUE(backend);
    SdlRenderer& r = backend->renderer();
    World w;
    w.setRenderer(&r);
    Scene& s = w.newEmptyScene("S");
    addComp<Camera>(s.root().createChild("Main Camera"), "Camera");
    GameObject* g = spriteObject(s, "Big", sp.get());
    const auto settle = [&](int want) {
        for (int i = 0; i < 400 && r.pictureSize(sp->file).w != want; ++i) {
            frames(w, 1);
            SDL_Delay(1);
        }
        return r.pictureSize(sp->file);
    };
    frames(w, 1);
    const SdlRenderer::Size first = settle(-1);  // whatever it settles at, drawn at scale 1
    ASSERT_GT(first.w, 0);
    const float perScale = static_cast<float>(first.w);
    struct Case { float drawnOverFile; int made; };
    for (const Case c : {Case{1.25f, 80}, Case{4.0f, 96}}) {
        SCOPED_TRACE(c.drawnOverFile);
        g->transform().setLocalScale(c.drawnOverFile * 64.0f / perScale);
        const SdlRenderer::Size made = settle(c.made);
        EXPECT_NEAR(made.w, c.made, 1);
        EXPECT_NEAR(made.h, c.made, 1);
    }
}

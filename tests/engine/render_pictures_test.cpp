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

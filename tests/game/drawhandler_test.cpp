// The paint-to-fill surface: hidden at the start, painted in by the child,
// finished (once) when less than a fifth is left, with its sound.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/PaintMask.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/paint/DrawHandler.h"
#include "support/Harness.h"
#include "engine/render_test_util.h"

using namespace cb;

namespace {

// A 1 x 1 unit surface of 10 x 10 cells (one pixel each, all opaque), so a
// count of painted cells is an exact fraction.
struct Surface {
    cbtest::TempDir dir;
    std::unique_ptr<Sprite> pic;
    Harness h;
    PaintMask* mask = nullptr;
    DrawHandler* handler = nullptr;
    AudioSource* sound = nullptr;
    int done = 0;

    Surface() {
        pic = cbtest::solidSprite(dir.path / "cream.png", 10, 10, 255, 255, 255, 10);
        GameObject* g = h.world().activeScene()->root().createChild("Cream");
        g->AddComponent<SpriteRenderer>()->sprite = pic.get();
        mask = g->AddComponent<PaintMask>();
        mask->cellSize = 1;
        mask->paintWithPointer = false;
        mask->Awake();
        sound = g->AddComponent<AudioSource>();
        sound->clip = h.world().assets().clip("knife_spread");
        handler = g->AddComponent<DrawHandler>();
        handler->_PaintMask = handler->PaintMask_Erase = mask;
        handler->CreamSound = sound;
        handler->OnDone.AddListener([this] { ++done; });
        h.runFrames(2);  // Start, then the fill one frame later
    }
    // Paints cells [from, to) back in, one small stamp on each cell's centre.
    void paint(int from, int to) {
        for (int k = from; k < to; ++k) {
            const Vec2 c{-0.45f + 0.1f * static_cast<float>(k % 10), 0.45f - 0.1f * static_cast<float>(k / 10)};
            mask->brushRadius = 0.04f;
            mask->strokeWorld(c, c);
        }
    }
};

}  // namespace

TEST(DrawHandler, FinishesOnlyWhenLessThanAFifthIsLeft) {
    struct Case {
        int painted;
        bool done;
    };
    // 80 painted leaves exactly 0.2 erased, which does not finish.
    for (const Case c : {Case{79, false}, Case{80, false}, Case{81, true}}) {
        SCOPED_TRACE(c.painted);
        Surface s;
        ASSERT_FLOAT_EQ(s.mask->erasedFraction(), 1) << "the surface starts hidden";
        s.paint(0, c.painted);
        EXPECT_EQ(s.done, c.done ? 1 : 0);
        if (c.done) {
            EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 0) << "the whole surface snaps in";
            EXPECT_FALSE(s.sound->isPlaying());
            EXPECT_EQ(s.mask->progressListenerCount(), 0);
        } else {
            EXPECT_FLOAT_EQ(s.mask->erasedFraction(), (100 - c.painted) / 100.0f);
            EXPECT_TRUE(s.sound->isPlaying()) << "painting plays the sound";
        }
    }
}

TEST(DrawHandler, RestoreTextureStartsOverBeforeDoneAndDoesNothingAfter) {
    Surface s;
    s.paint(0, 60);
    s.handler->RestoreTexture();
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 0.4f) << "hidden again only from the next frame";
    s.h.runFrames(1);
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 1);
    s.paint(0, 80);
    EXPECT_EQ(s.done, 0);
    s.paint(80, 81);
    EXPECT_EQ(s.done, 1);

    // Done: painting and restoring raise nothing more, and the surface stays full.
    s.handler->RestoreTexture();
    s.h.runFrames(3);
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 0);
    s.mask->setBrushMode(BrushMode::Erase);
    s.paint(0, 100);
    s.mask->setBrushMode(BrushMode::Restore);
    s.paint(0, 100);
    EXPECT_EQ(s.done, 1);
}

TEST(DrawHandler, CreamSceneFinishesFromTheFingerAndTheSoundOutlivesTheLift) {
    // The cream station's setup, wired as a scene file does it.
    auto h = Harness::fromJson(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Cream", "components": [
        {"type": "SpriteRenderer", "sprite": "caramel/cream_surface", "sortingOrder": 25},
        {"type": "PaintMask", "brushRadius": 0.6, "startErased": true},
        {"type": "AudioSource", "clip": "knife_spread"},
        {"type": "DrawHandler", "_PaintMask": "Cream:PaintMask", "PaintMask_Erase": "Cream:PaintMask",
         "CreamSound": "Cream:AudioSource",
         "OnDone": [{"target": "Next", "call": "GameObject.SetActive", "arg": true}]}]},
      {"name": "Next", "active": false}
    ]})");
    auto* mask = h.get<PaintMask>("Cream");
    auto* sound = h.get<AudioSource>("Cream");
    h.runFrames(2);
    EXPECT_FLOAT_EQ(mask->erasedFraction(), 1);

    h.pressAt({-2, 1});
    h.dragTo({2, 1}, 0, 3);
    h.releaseAt({2, 1});
    EXPECT_TRUE(sound->isPlaying());
    h.runFor(0.5);
    EXPECT_TRUE(sound->isPlaying()) << "lifting the finger does not stop the sound";
    h.runFor(2);
    EXPECT_FALSE(sound->isPlaying()) << "the clip ends by itself";
    EXPECT_FALSE(h.find("Next")->activeSelf());

    // Sweep the cake row by row until it finishes.
    for (float y = 1.5f; y >= -1.6f && !h.find("Next")->activeSelf(); y -= 0.5f) {
        h.pressAt({-2.5f, y});
        h.dragTo({2.5f, y}, 0, 4);
        h.releaseAt({2.5f, y});
    }
    EXPECT_TRUE(h.find("Next")->activeSelf());
    EXPECT_FLOAT_EQ(mask->erasedFraction(), 0);
    EXPECT_FALSE(sound->isPlaying());
}

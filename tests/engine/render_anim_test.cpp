// Frame animators (run while enabled, hold the frame while disabled) and
// particle systems (play, stop, deterministic by seed).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameAnimator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

namespace {
// Sprites are named "1" to "n", so a name tells which frame shows. list points at the sprites
// themselves, which stay put when their owners move into owned, so a Frames must outlive the
// animators using it.
struct Frames {
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<const Sprite*> list;
    explicit Frames(int n) {
        for (int i = 1; i <= n; ++i) {
            auto s = std::make_unique<Sprite>();
            s->name = std::to_string(i);
            list.push_back(s.get());
            owned.push_back(std::move(s));
        }
    }
};
void run(World& w, int frames, double dt) {
    for (int i = 0; i < frames; ++i) w.frame(dt);
}
}  // namespace

TEST(FrameAnimatorTest, PausesOnItsFrameWhileDisabledAndResumesFromIt) {
    Frames frames(17);
    for (bool onImage : {false, true}) {
        World w;
        GameObject* g = w.newEmptyScene("Anim").root().createChild("Batter");
        if (onImage) {
            addComp<RectTransform>(g, "RectTransform");
            addComp<Image>(g, "Image");
        } else {
            addComp<SpriteRenderer>(g, "SpriteRenderer");
        }
        auto* anim = addComp<FrameAnimator>(g, "FrameAnimator");
        anim->frames = frames.list;
        anim->frameRate = 10;
        anim->loop = false;
        anim->setFrame(0);
        EXPECT_EQ(anim->currentSpriteName(), "1");
        // At 10 frames a second each step of 0.1 moves on one frame: five steps take "1" to "6".
        run(w, 5, 0.1);
        EXPECT_EQ(anim->currentSpriteName(), "6") << (onImage ? "image" : "sprite");
        anim->setEnabled(false);
        // Had the time counted while disabled, these ten steps would lead to "16", and the next
        // three would not end at "9".
        run(w, 10, 0.1);
        EXPECT_EQ(anim->currentSpriteName(), "6") << "a disabled animator holds its frame";
        anim->setEnabled(true);
        run(w, 3, 0.1);
        EXPECT_EQ(anim->currentSpriteName(), "9") << "and runs on from it";
        run(w, 20, 0.1);
        EXPECT_EQ(anim->currentSpriteName(), "17") << "a non-looping animation holds its last frame";
        EXPECT_TRUE(anim->finished());
    }
}

TEST(ParticleSystemTest, PlayEmitsStopLetsParticlesFinish) {
    World w;
    GameObject* g = w.newEmptyScene("Fx").root().createChild("Sugar");
    auto* ps = addComp<ParticleSystem>(g, "ParticleSystem");
    ps->burst = 5;
    // One particle for each step of 0.0625 s, a fraction binary floating point holds exactly, so
    // 16 steps make up the one-second cycle with no rounding. The lifetime of 5 s keeps them all
    // alive for the count.
    ps->rate = 16;
    ps->duration = 1;
    ps->loop = false;
    ps->lifetime = 5;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5) << "the burst comes at once";
    run(w, 16, 0.0625);
    EXPECT_EQ(ps->particleCount(), 5 + 16);
    EXPECT_FALSE(ps->isEmitting()) << "one cycle of a non-looping system";
    run(w, 8, 0.0625);
    EXPECT_EQ(ps->particleCount(), 5 + 16);

    ps->loop = true;
    ps->Play();
    run(w, 4, 0.0625);
    ps->Stop();
    // Read off instead of worked out, so the check holds whatever is left from the first run.
    const int live = ps->particleCount();
    run(w, 4, 0.0625);
    EXPECT_EQ(ps->particleCount(), live) << "Stop ends emission, not the live particles";
    EXPECT_TRUE(ps->isPlaying());
    // Ten seconds, twice the lifetime, so the last particle has run out.
    run(w, 100, 0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    g->SetActive(false);
    // No frame runs in between, so SetActive() itself has to clear the burst.
    EXPECT_EQ(ps->particleCount(), 0) << "hiding the emitter clears its particles";
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
    // Builds a new world for each call, so the seed alone can make two results differ; x and y are
    // laid out in turn for a plain comparison.
    auto positions = [](uint64_t seed) {
        World::Options o;
        o.seed = seed;
        World w(o);
        GameObject* g = w.newEmptyScene("Fx").root().createChild("Confetti");
        auto* ps = addComp<ParticleSystem>(g, "ParticleSystem");
        ps->burst = 20;
        ps->spread = 60;
        ps->speedRandom = 1;
        ps->emitBox = {2, 1};
        ps->gravity = {0, -3};
        ps->Play();
        run(w, 10, 1.0 / 60);
        std::vector<float> out;
        for (auto& p : ps->particles()) {
            out.push_back(p.pos.x);
            out.push_back(p.pos.y);
        }
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    // Shows the seed is really used: fixed positions would pass the line above.
    EXPECT_NE(positions(7), positions(8));
}

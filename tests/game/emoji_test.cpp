// Emoji bursts, the emoji frame animator and the carousel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "game/emoji/EmojieHandler.h"
#include "game/emoji/PlayGif.h"
#include "game/emoji/Play_emojis.h"
#include "support/Harness.h"

using cb::Vec3;

namespace {

// A burst handler over a screen canvas, centre at world (1, 0.5), spawn square of half-side 2.
constexpr const char* kBurst = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
   "children": [
     {"name": "Center", "components": [{"type": "RectTransform"}]},
     {"name": "EmojiPlayer", "active": false, "scale": 0.1, "components": [
        {"type": "RectTransform", "sizeDelta": [160, 160]},
        {"type": "Image", "sprite": "emoji/happy_1"},
        {"type": "PlayGif", "rectTransform": "Canvas/EmojiPlayer", "image": "Canvas/EmojiPlayer",
         "scalingSpeed": 2, "animationSpeed": 8, "maxTargetScale": 1, "minTargetScale": 0.1,
         "isDelete": true}]}]},
  {"name": "Emojis", "components": [{"type": "EmojieHandler",
     "happyEmojies": [{"sprites": ["emoji/happy_1", "emoji/happy_2"]},
                      {"sprites": ["emoji/happy_3", "emoji/happy_4", "emoji/happy_1"]}],
     "sadEmojies": [{"sprites": ["emoji/sad_1", "emoji/sad_2"]}],
     "angryEmojies": [{"sprites": ["emoji/angry_1"]}],
     "centerPoint": "Canvas/Center", "boundsFromCenter": 2, "canvas": "Canvas",
     "emojiPlayer": "Canvas/EmojiPlayer", "playgif": "Canvas/EmojiPlayer", "emojiType": "Sad"}]}]})";

// Loads kBurst, runs one frame so the components have started, then moves the centre to (1, 0.5)
// in world units, the point the position checks measure from. The other members are plain pointers
// into the world that h owns, so they are valid only as long as the struct lives.
struct Burst {
    Harness h = Harness::fromJson(kBurst);
    EmojieHandler* handler = nullptr;
    cb::GameObject* canvas = nullptr;
    cb::GameObject* center = nullptr;
    Burst() {
        h.setFps(50);
        h.runFrames(1);
        handler = h.get<EmojieHandler>("Emojis");
        canvas = h.find("Canvas");
        center = h.find("Canvas/Center");
        center->transform().setPosition({1, 0.5f, 0});
    }
    // Clones are told apart by elimination: they are the canvas children that are neither the
    // centre nor the template emojiPlayer. Objects already marked for destruction are left out,
    // since they may still sit in the child list.
    std::vector<cb::GameObject*> spawned() const {
        std::vector<cb::GameObject*> out;
        for (auto& c : canvas->children())
            if (c.get() != center && c.get() != handler->emojiPlayer && !c->destroyPending()) out.push_back(c.get());
        return out;
    }
};

// A missing sprite becomes "?", so a comparison of two lists fails with a readable result instead
// of following a null pointer.
std::vector<std::string> names(const std::vector<const cb::Sprite*>& frames) {
    std::vector<std::string> out;
    for (auto* s : frames) out.push_back(s ? s->name : "?");
    return out;
}

}  // namespace

// The first two cases pair a usable mood with a zero or negative count, and the last two pair a
// usable count with a mood number outside the known ones. The full second of running matters:
// emojis of a burst come a quarter second apart, so a late one would be caught too.
TEST(EmojiBurst, NothingForNoCountOrAnUnknownMood) {
    struct Case { int mood; int count; };
    for (const Case& c : {Case{0, 0}, Case{1, -2}, Case{3, 2}, Case{-1, 1}}) {
        SCOPED_TRACE(testing::Message() << "mood " << c.mood << " count " << c.count);
        Burst b;
        b.handler->ShowEmojies(static_cast<EmojiType>(c.mood), c.count);
        b.h.runFor(1);
        EXPECT_TRUE(b.spawned().empty());
    }
}

TEST(EmojiBurst, ThreeHappyEmojisAQuarterSecondApartInsideTheSquare) {
    Burst b;
    b.h.setFps(64);  // frames of exactly 1/64 s: a quarter second is 16 of them
    const auto happy = b.handler->happyEmojies;
    std::vector<double> at;
    b.handler->ShowEmojies(EmojiType::Happy, 3);
    const double t0 = b.h.world().time();
    size_t seen = 0;
    // Samples 41 moments, from 0 to 40/64 = 0.625 s, which spans the expected arrivals at samples
    // 0, 16 and 32. The first sample is taken before any frame runs, so the first emoji has to
    // exist as soon as ShowEmojies returns.
    for (int f = 0; f <= 40; ++f) {
        const auto now = b.spawned();
        for (size_t k = seen; k < now.size(); ++k) {
            at.push_back(b.h.world().time() - t0);
            cb::GameObject* e = now[k];
            EXPECT_TRUE(e->activeSelf());
            // With the centre at (1, 0.5) and a half-side of 2, x may lie from -1 to 3 and y from
            // -1.5 to 2.5.
            const Vec3 p = e->transform().position();
            EXPECT_LE(std::abs(p.x - 1), 2.0f);
            EXPECT_LE(std::abs(p.y - 0.5f), 2.0f);
            // An emoji must carry one complete frame list from the happy table, in its order; a
            // mix of two lists would match neither side.
            const auto frames = names(e->GetComponent<PlayGif>()->sprites);
            EXPECT_TRUE(frames == names(happy[0].sprites) || frames == names(happy[1].sprites));
        }
        // Taking the size afresh, rather than counting up, lets it fall when an emoji leaves, so a
        // later arrival still has an index at or above it.
        seen = now.size();
        b.h.runFrames(1);
    }
    ASSERT_EQ(at.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], 0.25 * k, 1e-6) << k;
}

// The place is noted straight after the spawn and compared five frames later (0.1 s at 50 fps), so
// a jump caused by the animation starting up or by the canvas laying out its children would show.
TEST(EmojiBurst, ClonesKeepTheirPlaceOnTheCanvas) {
    Burst b;
    b.handler->ShowEmojies(EmojiType::Happy, 1);
    cb::GameObject* e = b.spawned().at(0);
    const Vec3 p = e->transform().position();
    b.h.runFor(0.1);
    EXPECT_NEAR(e->transform().position().x, p.x, 1e-3f);
    EXPECT_NEAR(e->transform().position().y, p.y, 1e-3f);
}

TEST(EmojiBurst, SpaceKeyStartsOneBurstPerPressAtAnyFrameRate) {
    // 120 fps has frames without a fixed step, 30 fps frames with two.
    for (int fps : {30, 50, 60, 120}) {
        SCOPED_TRACE(fps);
        Burst b;
        b.h.setFps(fps);
        // One emoji per burst makes the number of clones equal to the number of presses.
        b.handler->emojiCount = 1;
        for (int press = 0; press < 4; ++press) {
            // Each press gets a frame of its own, and no key-up is sent in between: every keyDown
            // call has to count as a fresh press. A press read in fixed steps would be lost at 120
            // fps or doubled at 30.
            b.h.world().input().keyDown(cb::Key::Space);
            b.h.runFrames(1);
        }
        const auto now = b.spawned();
        EXPECT_EQ(now.size(), 4u);
        for (auto* e : now) EXPECT_EQ(names(e->GetComponent<PlayGif>()->sprites)[0], "sad_1") << "the handler's mood";
    }
}

// The frame animator -----------------------------------------------------------

namespace {

// Builds a single emoji in code, with no burst handler. The object stays inactive until a test
// switches it on, so a test can still change scale, pace and flags before the animation begins. As
// set up here it starts at full size with three frames at 4 a second, which puts the end of one
// pass at 0.75 s.
struct Gif {
    Harness h;
    cb::GameObject* obj = nullptr;
    PlayGif* gif = nullptr;
    cb::Image* image = nullptr;
    std::vector<const cb::Sprite*> frames;

    Gif() {
        h.setFps(50);
        auto& root = h.world().activeScene()->root();
        cb::GameObject* canvas = root.createChild("Canvas");
        canvas->AddComponent<cb::Canvas>();
        obj = canvas->createChild("Emoji");
        obj->SetActive(false);
        ref = obj;
        obj->AddComponent<cb::RectTransform>();
        image = obj->AddComponent<cb::Image>();
        gif = obj->AddComponent<PlayGif>();
        gif->image = image;
        for (const char* n : {"emoji/happy_1", "emoji/happy_2", "emoji/happy_3"})
            frames.push_back(h.world().assets().sprite(n));
        gif->sprites = frames;
        gif->scalingSpeed = 2;
        gif->animationSpeed = 4;
        gif->maxTargetScale = 1;
        gif->minTargetScale = 0.1f;
        obj->transform().setLocalScale(1);
    }
    std::string shown() const { return image->spriteName(); }
    float scaleX() const { return obj->transform().localScale().x; }
    // Covers both stages of destruction: marked but still present, and already removed, when the
    // Ref reads as null. Tests must ask this before touching obj, which is a plain pointer and
    // does not notice the removal.
    bool gone() const { return !ref || ref->destroyPending(); }
    cb::Ref<cb::GameObject> ref;
};

}  // namespace

// At 4 frames a second a picture lasts 0.25 s. The two runs stop on either side of that: 0.24 s is
// 12 frames at 50 fps, and 0.02 s more makes 13 frames, or 0.26 s. The first picture is checked
// before any frame has run, so activation itself has to set it.
TEST(EmojiAnimator, FullSizeSkipsGrowthAndShowsFramesAtItsPace) {
    Gif g;
    g.obj->SetActive(true);
    EXPECT_EQ(g.shown(), "happy_1") << "first frame at once";
    EXPECT_FALSE(g.gif->canDelete);
    g.h.runFor(0.24);
    EXPECT_EQ(g.shown(), "happy_1");
    g.h.runFor(0.02);
    EXPECT_EQ(g.shown(), "happy_2");
}

TEST(EmojiAnimator, GrowthWaitsWholeSecondsOfOneOverItsPace) {
    // The wait between steps is a whole number of seconds: 1/1 gives 1, while 1/2 and 1/5 both
    // drop to 0, which means the next frame. Each step adds 0.1. At 50 fps, 0.06 s is three
    // frames, so 0.1 grows to 0.4 at pace 2 and at pace 5 alike; at pace 1 the first step comes
    // only at 1.0 s.
    struct Case { int pace; double after; float scale; };
    // Pace 1: a step a second. Pace 2 and above: a step a frame.
    for (const Case& c : {Case{1, 0.98, 0.1f}, Case{1, 1.0, 0.2f}, Case{2, 0.06, 0.4f}, Case{5, 0.06, 0.4f}}) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << " after " << c.after);
        Gif g;
        g.obj->transform().setLocalScale(0.1f);
        g.gif->scalingSpeed = c.pace;
        g.gif->canDelete = true;
        g.obj->SetActive(true);
        g.h.runFor(c.after);
        EXPECT_NEAR(g.scaleX(), c.scale, 1e-4f);
        // The first case stops before any step has been taken, so only the others can show that a
        // growth step leaves z at 1.
        if (c.scale > 0.1f) {
            EXPECT_FLOAT_EQ(g.obj->transform().localScale().z, 1);
        }
        EXPECT_TRUE(g.gif->canDelete) << "still growing";
    }
}

TEST(EmojiAnimator, LoopAndDeleteCombinations) {
    struct Case { bool loop, del; bool goneAfterOnePass; bool shrinks; };
    const Case cases[] = {
        {false, false, false, true},   // shrinks and stays
        {false, true, true, true},     // shrinks and goes
        {true, true, true, false},     // goes after the first pass, unshrunk
        {true, false, false, false},   // plays on without end at full size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " delete " << c.del);
        Gif g;
        g.gif->isLoop = c.loop;
        g.gif->isDelete = c.del;
        g.obj->SetActive(true);
        // Three frames at 4 a second: the pass ends 0.75 s in; shrinking takes a frame more.
        g.h.runFor(0.82);
        EXPECT_EQ(g.gone(), c.goneAfterOnePass);
        // The log line "After false" serves as the sign that the shrinking branch ran. It can be
        // read even when the object is gone and its scale can no longer be asked for.
        EXPECT_EQ(g.h.log().count("After false") > 0, c.shrinks);
        if (!g.gone()) {
            EXPECT_EQ(g.scaleX() <= 0.1f + 1e-4f, c.shrinks);
            if (c.loop) {
                std::vector<std::string> seen;
                for (int f = 0; f < 150; ++f) {  // three more seconds
                    g.h.runFrames(1);
                    // Stores a picture only when it differs from the last one stored, so the size
                    // counts changes, not frames. Three seconds at 4 a second give about 12
                    // changes; asking for 9, three full rounds of three pictures, leaves room for
                    // timing.
                    if (seen.empty() || seen.back() != g.shown()) seen.push_back(g.shown());
                }
                EXPECT_GE(seen.size(), 9u) << "frames keep coming round";
                EXPECT_FLOAT_EQ(g.scaleX(), 1);
                EXPECT_FALSE(g.gone());
            }
        }
    }
}

TEST(EmojiAnimator, RestartAfterTheEndPlaysFromTheFirstFrame) {
    Gif g;
    g.obj->SetActive(true);
    g.h.runFor(1);
    EXPECT_FALSE(g.gif->isPlaying);
    // The finished run has left the emoji shrunk. Without full size again the restart would have
    // to grow first, and the first picture's 0.25 s would not begin at once.
    g.obj->transform().setLocalScale(1);
    g.gif->isPlaying = true;
    g.gif->OnCheckLoadGif();
    EXPECT_EQ(g.shown(), "happy_1");
    // If the earlier run went on beside the new one, both would advance the picture, and after
    // 0.26 s it would be past the second one.
    g.gif->OnCheckLoadGif();  // a second restart replaces the first run
    g.h.runFor(0.26);
    EXPECT_EQ(g.shown(), "happy_2");
    EXPECT_EQ(g.gif->i, 1);
}

// Looping without deletion keeps the animation from removing the emoji by itself, so if it goes,
// the contact did it. The scale at activation picks the case: 0.1 is still growing, 1 has skipped
// growth.
TEST(EmojiAnimator, TriggerDestroysOnlyWhileGrowing) {
    for (bool growing : {true, false}) {
        SCOPED_TRACE(growing);
        Gif g;
        auto* box = g.obj->AddComponent<cb::BoxCollider2D>();
        box->isTrigger = true;
        box->size = {100, 100};  // canvas units: an emoji-sized box even at a tenth of its size
        g.obj->transform().setLocalScale(growing ? 0.1f : 1.0f);
        g.gif->scalingSpeed = 1;  // a second a step: still growing when poked
        g.gif->canDelete = true;
        g.gif->isDelete = false;
        g.gif->isLoop = true;
        g.obj->SetActive(true);
        cb::GameObject* poke = g.h.world().activeScene()->root().createChild("Poke");
        // Far outside the emoji's box, so the contact begins only when the test moves the poke and
        // not during start-up.
        poke->transform().setPosition({5000, 5000, 0});
        poke->AddComponent<cb::BoxCollider2D>()->size = {1, 1};
        g.h.runFor(0.2);
        EXPECT_EQ(g.gif->canDelete, growing);
        poke->transform().setPosition(g.obj->transform().position());
        g.h.runFor(0.1);
        // Logged once in both cases: the contact was noticed either way, and canDelete alone
        // decides whether the emoji goes.
        EXPECT_EQ(g.h.log().count("override"), 1);
        EXPECT_EQ(g.gone(), growing);
    }
}

// The carousel -----------------------------------------------------------------

TEST(EmojiCarousel, RisesFromBelowEveryTwoAndAHalfSeconds) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "Carousel", "components": [{"type": "Play_emojis", "emoji": ["Carousel/A"]}],
         "children": [{"name": "A", "position": [0, 0, 0]}]}]})");
    h.setFps(64);  // whole frames in 1.5 and 2.5 s
    cb::GameObject* a = h.find("Carousel/A");
    // One cycle is 1 + 95 + 64 = 160 frames at 64 fps, exactly 2.5 s, so the checks do not drift
    // from one round to the next. With a single entry the same object comes round each time and
    // must drop back below before it rises again.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        h.runFrames(1);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_LT(a->transform().localPosition().y, -700) << "starts from -800";
        EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0);
        h.runFor(1.5 - 1.0 / 64);
        EXPECT_NEAR(a->transform().localPosition().y, 0, 1e-3f);
        h.runFor(1.0);
        EXPECT_NEAR(a->transform().localPosition().y, 0, 1e-3f);
    }
}

TEST(EmojiCarousel, ExactlyOneShownAndCarriesOnWhenShownAgain) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "Carousel", "components": [{"type": "Play_emojis", "emoji": ["Carousel/A", "Carousel/B", "Carousel/C"]}],
         "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})");
    h.setFps(50);
    // activeSelf() adds 0 or 1, so both an empty carousel and two overlapping emojis differ from
    // the wanted 1.
    auto shownCount = [&] {
        int n = 0;
        for (const char* p : {"Carousel/A", "Carousel/B", "Carousel/C"}) n += h.find(p)->activeSelf();
        return n;
    };
    // Eight samples 1.25 s apart cover 10 s, four periods of 2.5 s, so the three entries come
    // round past the end of the list. Every second sample falls at a change-over, where two might
    // show or none.
    for (int step = 0; step < 8; ++step) {
        h.runFor(1.25);
        EXPECT_EQ(shownCount(), 1);
    }
    h.find("Carousel")->SetActive(false);
    h.find("Carousel")->SetActive(true);
    // Just over one period, so at least one change has to happen after the carousel was hidden and
    // shown.
    h.runFor(2.6);
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(h.log().texts(cb::LogLevel::Warning).empty());
}

// The prefab the scenes place ----------------------------------------------------

TEST(EmojiBurstPrefab, CheersWithoutTakingPressesAndCleansUp) {
    Harness h = Harness::fromJson(R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 4}]},
        {"name": "Egg", "components": [{"type": "BoxCollider2D", "size": [20, 20]}, {"type": "OnDown"}]},
        {"prefab": "EmojiBurst"}]})");
    h.setFps(64);
    auto* handler = h.get<EmojieHandler>("EmojiBurst");
    cb::GameObject* canvas = h.find("EmojiBurst");
    // The prefab brings children of its own. Counting them first lets the test find the new faces
    // after them and check at the end that only the prefab's own children remain.
    const size_t before = canvas->children().size();
    handler->ShowHappy(3);
    h.runFor(0.5);
    ASSERT_EQ(canvas->children().size(), before + 3);
    for (size_t k = before; k < canvas->children().size(); ++k) {
        const Vec3 p = canvas->children()[k]->transform().position();
        EXPECT_LE(std::abs(p.x), 2.2f + 1e-3f);
        EXPECT_LE(std::abs(p.y), 2.2f + 1e-3f);
        // The egg's collider lies behind the whole burst, so picking at a face's position must
        // still find the egg; a face that took presses would be returned instead.
        EXPECT_EQ(h.world().pointer().pick(h.toScreen({p.x, p.y})), h.find("Egg")) << "the faces take no press";
    }
    h.runFor(3);
    EXPECT_EQ(canvas->children().size(), before) << "every face goes once it has played";
}

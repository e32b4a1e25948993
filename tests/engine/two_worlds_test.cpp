// Two Worlds in one process run side by side: each component reaches its own
// World through its object's scene, with its own scene, tweens, routines,
// cameras, paint masks and store; nothing of one shows in the other.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/PaintMask.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"
#include "render_test_util.h"

using namespace cb;

namespace {

// Reaches tweens, store and routines only through world(), so whatever it starts lands in the
// World that owns its object's scene.
struct Mover : Component {
    float target = 0;
    int steps = 0;
    void Start() override {
        // The tween lasts 0.5 s and the test runs each World for a full second, so the mover is at
        // rest on its target when its position is compared.
        world().tweens().localMoveX(transform(), target, 0.5f);
        // Both Worlds write the same key; with a shared store the later write would show up in
        // both reads.
        world().services().store->SetInt("Where", static_cast<int>(target));
        StartRoutine(Count());
    }
    // Counts before it waits and never returns, so the scheduler holds this routine until the
    // object is destroyed.
    Routine Count() {
        for (;;) {
            ++steps;
            co_await Wait(0.1);
        }
    }
};

// Owns its World by value; mover and camera are plain pointers into that World's scene, valid only
// while their objects live.
struct Side {
    World world;
    Mover* mover = nullptr;
    Camera* camera = nullptr;
    explicit Side(float target) {
        Scene& s = world.newEmptyScene(target > 0 ? "Right" : "Left");
        camera = s.root().createChild("Camera")->AddComponent<Camera>();
        mover = s.root().createChild("Mover")->AddComponent<Mover>();
        // Set after AddComponent, which works only because Start has not run yet; Start reads
        // target in a later frame.
        mover->target = target;
    }
};

}  // namespace

TEST(TwoWorlds, RunSideBySideEachWithItsOwnSceneTweensAndStore) {
    Side left(-3), right(4);
    EXPECT_EQ(&left.mover->world(), &left.world);
    EXPECT_EQ(&right.mover->world(), &right.world);
    EXPECT_EQ(left.world.mainCamera(), left.camera);
    EXPECT_EQ(right.world.mainCamera(), right.camera);

    // Frames interleave, and the right one runs at twice the rate.
    for (int i = 0; i < 30; ++i) {
        // Both sides cover the same simulated second: 30 frames of 1/30 s on the left, 60 of 1/60
        // s on the right.
        left.world.frame(1.0 / 30);
        right.world.frame(1.0 / 60);
        right.world.frame(1.0 / 60);
    }
    EXPECT_FLOAT_EQ(left.mover->transform().localPosition().x, -3);
    EXPECT_FLOAT_EQ(right.mover->transform().localPosition().x, 4);
    EXPECT_EQ(left.world.services().store->GetInt("Where"), -3);
    EXPECT_EQ(right.world.services().store->GetInt("Where"), 4);
    // The counts must match although the right World ran twice as many frames, because Wait goes
    // by World time and not by frames.
    EXPECT_EQ(left.mover->steps, right.mover->steps) << "one second of each";

    // A destroy in one World leaves the other alone.
    Component::Destroy(&left.mover->gameObject());
    // The frame carries out the destroy. From here on left.mover points to a component that is
    // gone, so only lookups by name are used.
    left.world.frame(1.0 / 30);
    EXPECT_EQ(left.world.find("Mover"), nullptr);
    ASSERT_NE(right.world.find("Mover"), nullptr);
    // Count would loop for ever, so zero shows that the routine went with its object; the right
    // World still runs its single one.
    EXPECT_EQ(left.world.scheduler().routineCount(), 0);
    EXPECT_EQ(right.world.scheduler().routineCount(), 1);
    left.camera->setEnabled(false);
    EXPECT_EQ(left.world.mainCamera(), nullptr);
    EXPECT_EQ(right.world.mainCamera(), right.camera);
}

namespace {

// A red picture 2 x 1 units under a paint mask, drawn by a renderer of its own.
struct PaintedSide {
    World world;
    PaintMask* mask = nullptr;
    std::unique_ptr<Backend> backend;
    // The sprite is kept by pointer, so the picture must outlive this object. If no backend can be
    // made, why carries the reason and backend stays null for the test to check.
    PaintedSide(const Sprite& picture, std::string& why) : world(small()) {
        Scene& s = world.newEmptyScene("Paint");
        GameObject* cam = s.root().createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        // The orthographic size is half the view's height: 2 units over 180 px. The 2-unit picture
        // therefore spans px 70 to 250 of the 320.
        camera->orthographicSize = 1;  // 90 px a unit
        camera->backgroundColor = Color::hex(0x2040A0);
        GameObject* cream = s.root().createChild("Cream");
        cream->AddComponent<SpriteRenderer>()->sprite = &picture;
        mask = cream->AddComponent<PaintMask>();
        mask->paintWithPointer = false;
        // A dab at x = 0.5 reaches from 0.25 to 0.75 and leaves the sample point at -0.5
        // untouched, so the two points can differ.
        mask->brushRadius = 0.25f;
        backend = makeHeadlessBackend(320, 180, "", why);
        if (backend) world.setRenderer(&backend->renderer());
    }
    // backend is declared after world and so is destroyed first; without this the World would
    // still hold a pointer to a renderer that is gone.
    ~PaintedSide() { world.setRenderer(nullptr); }
    // The same size as the headless backend, so World units and the pixels read back agree.
    static World::Options small() {
        World::Options o;
        o.screenWidth = 320;
        o.screenHeight = 180;
        return o;
    }
    // 'R' where the picture shows, 'B' where the background does, at world x (y = 0).
    char shownAt(float x) {
        SDL_Surface* px = backend->renderer().readPixels();
        // x = 0 is column 160 and a unit is 90 px, so -0.5 reads column 115 and 0.5 column 205,
        // both on the middle row, 90.
        const cbtest::Rgba c = cbtest::pixel(px, static_cast<int>(160 + x * 90), 90);
        SDL_FreeSurface(px);
        // The picture's red is 230 and the background's only 32, while the background's blue is
        // 160. Other colours give '?', which fails the string comparison visibly.
        return c.r > 150 ? 'R' : c.b > 120 ? 'B' : '?';
    }
};

}  // namespace

TEST(TwoWorlds, EachPaintsAndDrawsItsOwnMasks) {
    cbtest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto red = cbtest::solidSprite(dir.path / "red.png", 200, 100, 230, 40, 50);
    std::string why;
    PaintedSide left(*red, why), right(*red, why);
    // Must come before the first shownAt, which uses backend without a check.
    ASSERT_TRUE(left.backend && right.backend) << why;

    // Left hides its picture and paints a spot back; right erases a spot of a whole one.
    left.mask->fill();
    left.mask->setBrushMode(BrushMode::Restore);
    // Start and end are the same point, so the stroke is a single round dab.
    left.mask->strokeWorld({0.5f, 0}, {0.5f, 0});
    right.mask->strokeWorld({-0.5f, 0}, {-0.5f, 0});
    left.world.frame(1.0 / 60);
    right.world.frame(1.0 / 60);
    // The empty string comes first because adding two chars would give an int, not text.
    EXPECT_EQ(std::string() + left.shownAt(-0.5f) + left.shownAt(0.5f), "BR");
    EXPECT_EQ(std::string() + right.shownAt(-0.5f) + right.shownAt(0.5f), "BR") << "the brush erases by default";
    EXPECT_EQ(left.world.paintMaskCount(), 1);
    EXPECT_EQ(right.world.paintMaskCount(), 1);

    // The left mask goes; the right one still masks its picture, frame after frame.
    Component::Destroy(left.mask);
    // Only the mask component was destroyed; its object and SpriteRenderer stay, so the picture
    // can show whole again.
    left.world.frame(1.0 / 60);
    right.world.frame(1.0 / 60);
    left.world.frame(1.0 / 60);
    EXPECT_EQ(left.world.paintMaskCount(), 0);
    EXPECT_EQ(right.world.paintMaskCount(), 1);
    EXPECT_EQ(std::string() + left.shownAt(-0.5f) + left.shownAt(0.5f), "RR") << "no mask: the whole picture";
    EXPECT_EQ(std::string() + right.shownAt(-0.5f) + right.shownAt(0.5f), "BR");
}

namespace {
struct Marker : Component {
    int n = 0;
    int rung = 0;
    void Ring() { ++rung; }
};
}  // namespace

TEST(TwoWorlds, EachKnowsTheComponentTypesItWasGiven) {
    // Declared before the World that gets a pointer to it, so it is destroyed after that World.
    Registry withMarker;
    registerEngineComponents(withMarker);
    // These strings are what the scene text's "n" and the later Invoke("Ring") are matched
    // against.
    withMarker.add<Marker>("Marker").field("n", &Marker::n).method("Ring", &Marker::Ring);
    World::Options o;
    o.registry = &withMarker;
    World given(o), plain;

    const std::string text = R"({"objects": [{"name": "M", "components": [{"type": "Marker", "n": 3}]}]})";
    Scene built("T"), refused("T");
    std::vector<LoadError> errors;
    ASSERT_TRUE(given.assets().buildSceneFromText("t.json", text, built, errors));
    EXPECT_EQ(built.find("M")->GetComponent<Marker>()->n, 3);
    // The text is the same as before; only the World's registry differs, so the refusal comes from
    // the type name alone.
    EXPECT_FALSE(plain.assets().buildSceneFromText("t.json", text, refused, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, LoadCode::UnknownType);

    // Added at run time, a component is known by name only where its type is registered.
    Marker* known = given.newEmptyScene("A").root().createChild("M")->AddComponent<Marker>();
    // Adding by C++ type needs no registration; what an unregistered type lacks is its name and
    // lookup by that name.
    Marker* unknown = plain.newEmptyScene("B").root().createChild("M")->AddComponent<Marker>();
    EXPECT_EQ(known->typeName(), "Marker");
    EXPECT_EQ(unknown->typeName(), "?");
    EXPECT_EQ(known->gameObject().getComponentByTypeName("Marker"), known);
    EXPECT_EQ(unknown->gameObject().getComponentByTypeName("Marker"), nullptr);
    known->Invoke("Ring", 0.05f);
    // Six frames make 0.1 s, past the 0.05 s delay, and the count of exactly 1 also shows that the
    // call does not repeat.
    for (int i = 0; i < 6; ++i) given.frame(1.0 / 60);
    EXPECT_EQ(known->rung, 1) << "a delayed call finds the method through the type";
}

namespace {
// The test counts on these defaults for a World's first userData call. seenAtTeardown points
// outside the World, so the value can be read after the World is gone.
struct RunState {
    int handedOver = 0;
    int* seenAtTeardown = nullptr;
};
// Reads its World's run state as its scene goes, as a game's managers do.
struct NotesTeardown : Component {
    // If the state were dropped before the scenes, this would not find the stored pointer, and the
    // test's -1 would remain.
    void OnDestroy() override {
        RunState& s = world().userData<RunState>();
        if (s.seenAtTeardown) *s.seenAtTeardown = s.handedOver;
    }
};
}  // namespace

TEST(TwoWorlds, EachKeepsItsOwnRunStateUntilItsScenesAreGone) {
    // Lives outside the block so that it outlasts both Worlds; -1 means OnDestroy never reported.
    int seen[2] = {-1, -1};
    {
        // Both Worlds end with this block, and that is what sets off the OnDestroy calls checked
        // below it.
        World a, b;
        EXPECT_EQ(a.userData<RunState>().handedOver, 0) << "fresh with its world";
        a.userData<RunState>().handedOver = 7;
        EXPECT_EQ(b.userData<RunState>().handedOver, 0);
        b.userData<RunState>().handedOver = 9;
        EXPECT_EQ(&a.userData<RunState>(), &a.userData<RunState>()) << "one per world";
        EXPECT_EQ(a.userData<RunState>().handedOver, 7);
        World* worlds[] = {&a, &b};
        for (int i = 0; i < 2; ++i) {
            worlds[i]->newEmptyScene("S").root().createChild("Keeper")->AddComponent<NotesTeardown>();
            worlds[i]->userData<RunState>().seenAtTeardown = &seen[i];
            worlds[i]->frame(1.0 / 60);
        }
    }
    EXPECT_EQ(seen[0], 7) << "still there while the world's scenes go";
    EXPECT_EQ(seen[1], 9);
}

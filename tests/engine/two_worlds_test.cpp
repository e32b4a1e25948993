// Two Worlds in one process run side by side: each component reaches its own
// World through its object's scene, with its own scene, tweens, routines,
// cameras and store; nothing of one shows in the other.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"

using namespace cb;

namespace {

struct Mover : Component {
    float target = 0;
    int steps = 0;
    void Start() override {
        world().tweens().localMoveX(transform(), target, 0.5f);
        world().services().store->SetInt("Where", static_cast<int>(target));
        StartRoutine(Count());
    }
    Routine Count() {
        for (;;) {
            ++steps;
            co_await Wait(0.1);
        }
    }
};

struct Side {
    World world;
    Mover* mover = nullptr;
    Camera* camera = nullptr;
    explicit Side(float target) {
        Scene& s = world.newEmptyScene(target > 0 ? "Right" : "Left");
        camera = s.root().createChild("Camera")->AddComponent<Camera>();
        mover = s.root().createChild("Mover")->AddComponent<Mover>();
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
        left.world.frame(1.0 / 30);
        right.world.frame(1.0 / 60);
        right.world.frame(1.0 / 60);
    }
    EXPECT_FLOAT_EQ(left.mover->transform().localPosition().x, -3);
    EXPECT_FLOAT_EQ(right.mover->transform().localPosition().x, 4);
    EXPECT_EQ(left.world.services().store->GetInt("Where"), -3);
    EXPECT_EQ(right.world.services().store->GetInt("Where"), 4);
    EXPECT_EQ(left.mover->steps, right.mover->steps) << "one second of each";

    // A destroy in one World leaves the other alone.
    Component::Destroy(&left.mover->gameObject());
    left.world.frame(1.0 / 30);
    EXPECT_EQ(left.world.find("Mover"), nullptr);
    ASSERT_NE(right.world.find("Mover"), nullptr);
    EXPECT_EQ(left.world.scheduler().routineCount(), 0);
    EXPECT_EQ(right.world.scheduler().routineCount(), 1);
    left.camera->setEnabled(false);
    EXPECT_EQ(left.world.mainCamera(), nullptr);
    EXPECT_EQ(right.world.mainCamera(), right.camera);
}

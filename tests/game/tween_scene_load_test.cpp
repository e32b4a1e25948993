// Tweens across a real scene load of the game.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "support/Harness.h"

using namespace cb;

// A scene load ends the tweens of the scene it closes, never those of objects
// kept across loads (a praise banner popping while the next scene opens).
TEST(TweenSceneLoad, KeptObjectsKeepTheirTweensAcrossALoad) {
    Harness h("Splash");
    World& w = h.world();
    GameObject* kept = w.activeScene()->root().createChild("Kept");
    w.DontDestroyOnLoad(*kept);
    GameObject* local = w.activeScene()->root().createChild("Local");
    int keptDone = 0, localDone = 0;
    w.tweens().localMoveX(kept->transform(), 3, 1).onComplete([&] { ++keptDone; });
    w.tweens().localMoveX(local->transform(), 3, 1).onComplete([&] { ++localDone; });
    h.runFor(0.5);
    w.LoadScene("Mainmenu");
    h.runFor(1);
    ASSERT_EQ(h.scene(), "Mainmenu");
    EXPECT_EQ(keptDone, 1);
    EXPECT_FLOAT_EQ(kept->transform().localPosition().x, 3);
    EXPECT_EQ(localDone, 0);
}

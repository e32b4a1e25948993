// The game's own files: every scene and prefab loads and validates as the
// game loads it, and each scene's autoplay table names objects the scene has
// (a path that names nothing makes the player wait on a hint that can never
// show, which only a whole-game run would notice).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/world/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "game/GameComponents.h"
#include "support/Harness.h"

namespace {
bool namedSomewhere(const cb::GameObject& g, const std::string& name) {
    if (g.name() == name) return true;
    for (int i = 0; i < g.childCount(); ++i)
        if (namedSomewhere(*g.child(i), name)) return true;
    return false;
}

// A tool that a station lifts out of its group later (the cream knife) is
// found by its name while the path it will have does not exist yet.
bool findable(Harness& h, const std::string& path) {
    return h.exists(path) || namedSomewhere(h.world().activeScene()->root(), path.substr(path.rfind('/') + 1));
}
}  // namespace

TEST(SceneFiles, EverySceneAndPrefabLoads) {
    const cb::Registry types = makeComponentRegistry();
    cb::Assets assets({}, &types);
    std::ostringstream problems;
    EXPECT_EQ(cb::checkAssets(assets, problems), 0) << problems.str();
    EXPECT_FALSE(assets.sceneNames().empty());
}

TEST(SceneFiles, AutoplayTablesNameObjectsOfTheirScene) {
    for (const std::string& name : cb::Assets().sceneNames()) {
        SCOPED_TRACE(name);
        Harness h(name);
        std::vector<AutoPlayer::Rule> rules;
        std::string error;
        ASSERT_TRUE(AutoPlayer::parseRules(h.world().activeScene()->autoplay(), rules, error)) << error;
        for (const AutoPlayer::Rule& r : rules) {
            EXPECT_TRUE(findable(h, r.when)) << "\"when\": " << r.when;
            if (r.action != AutoPlayer::Rule::Action::HoldAt) {
                EXPECT_TRUE(findable(h, r.target)) << "target: " << r.target;
            }
            if (r.action == AutoPlayer::Rule::Action::Drag) {
                EXPECT_TRUE(findable(h, r.over)) << "\"over\": " << r.over;
            }
        }
    }
}

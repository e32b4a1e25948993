#pragma once
// Game tests: the cross-scene state an earlier scene would have handed over,
// set on a harness's World before its scene wakes.
//
//   Harness h("OvenBake", handedOver([](game::CrossScene& s) { s.AfterBakeScene = "2.DollCakeCream"; }));
//   EXPECT_EQ(crossScene(h.world()).LoadScene, "2.DollCakeCream");
#include <functional>
#include <utility>

#include "game/station/CrossScene.h"
#include "support/Harness.h"

using game::crossScene;

inline cb::test::HarnessOptions handedOver(std::function<void(game::CrossScene&)> set, cb::test::HarnessOptions o = {}) {
    o.beforeLoad = [set = std::move(set)](cb::World& w) { set(game::crossScene(w)); };
    return o;
}

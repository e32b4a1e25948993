// Draw order of the world: sorting order, then z (far first), then hierarchy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/internal/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Canvas.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

namespace {
std::vector<std::string> order(World& w) {
    std::vector<WorldDraw> draws;
    collectWorldDraws(w, draws);
    std::vector<std::string> names;
    for (auto& d : draws) names.push_back(d.comp->gameObject().name());
    return names;
}
}  // namespace

TEST(DrawOrderTest, SortingOrderThenFarToNearThenHierarchy) {
    World w;
    Scene& s = w.newEmptyScene("Sort");
    struct Obj {
        const char* name;
        const char* parent;  // "" for top level
        int order;
        float z;
    } objs[] = {
        {"Front", "", 5, 0},       // highest order: last, whatever its z
        {"Table", "", 0, 0},
        {"Wall", "", 0, 3},        // same order as Table, farther: before it
        {"Cup", "", 0, 0},         // same order and z as Table, later in the hierarchy
        {"Handle", "Cup", 0, 0},   // a child comes after its parent
        {"Back", "", -2, -5},      // lowest order: first, even though it is nearest
    };
    for (const Obj& o : objs) {
        GameObject* parent = *o.parent ? s.find(o.parent) : &s.root();
        GameObject* g = parent->createChild(o.name);
        g->transform().setPosition({0, 0, o.z});
        addComp<SpriteRenderer>(g, "SpriteRenderer")->order = o.order;
    }
    EXPECT_EQ(order(w), (std::vector<std::string>{"Back", "Wall", "Table", "Cup", "Handle", "Front"}));

    // Particles sort with the sprites; hidden and disabled renderers are left out.
    GameObject* sugar = s.root().createChild("Sugar");
    addComp<ParticleSystem>(sugar, "ParticleSystem")->order = 1;
    s.find("Cup")->SetActive(false);
    s.find("Table")->GetComponent<SpriteRenderer>()->setEnabled(false);
    EXPECT_EQ(order(w), (std::vector<std::string>{"Back", "Wall", "Sugar", "Front"}));
}

TEST(DrawOrderTest, OverlayCanvasesDrawAboveCameraCanvases) {
    World w;
    Scene& s = w.newEmptyScene("Canvases");
    auto canvas = [&](const char* name, RenderMode mode, int sorting) {
        auto* c = addComp<Canvas>(s.root().createChild(name), "Canvas");
        c->renderMode = mode;
        c->order = sorting;
    };
    canvas("HUD", RenderMode::ScreenSpaceOverlay, 0);
    canvas("Popup", RenderMode::ScreenSpaceCamera, 10);
    canvas("Bars", RenderMode::ScreenSpaceCamera, 0);
    canvas("Ads", RenderMode::ScreenSpaceOverlay, 100);
    std::vector<Canvas*> list;
    collectCanvases(w, list);
    std::vector<std::string> names;
    for (Canvas* c : list) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Bars", "Popup", "HUD", "Ads"}));
}

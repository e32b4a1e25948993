// A skinned sprite's mesh follows its bones: at rest it is the plain picture,
// a moved bone drags the part of the mesh near it most.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SkinnedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "render_test_util.h"

using namespace cb;
using cbtest::addComp;

TEST(SkinnedSpriteTest, MeshFollowsTheNearestBoneMost) {
    World w;
    Sprite dress;
    dress.width = 200;
    dress.height = 400;
    dress.pixelsPerUnit = 100;  // 2 x 4 units, pivot at the centre
    GameObject* g = w.newEmptyScene("Skin").root().createChild("Dress");
    g->transform().setLocalScale(0.0f);  // pops in from nothing: binding must not depend on it
    GameObject* hem = g->createChild("Hem");
    hem->transform().setLocalPosition({0, -2, 0});
    GameObject* waist = g->createChild("Waist");
    waist->transform().setLocalPosition({0, 2, 0});
    auto* skin = addComp<SkinnedSprite>(g, "SkinnedSprite");
    skin->sprite = &dress;
    skin->columns = 2;
    skin->rows = 4;
    skin->bones = {hem, waist};
    skin->Awake();
    g->transform().setLocalScale(1.0f);
    g->transform().setLocalPosition({5, 1, 0});

    std::vector<Vec2> v, uv;
    skin->deformedVertices(v, uv);
    ASSERT_EQ(v.size(), 15u);
    EXPECT_NEAR(v[0].x, 4, 1e-4f) << "bottom-left at rest";
    EXPECT_NEAR(v[0].y, -1, 1e-4f);
    EXPECT_NEAR(v[14].x, 6, 1e-4f) << "top-right at rest";
    EXPECT_NEAR(v[14].y, 3, 1e-4f);
    EXPECT_FLOAT_EQ(uv[0].y, 1);
    EXPECT_FLOAT_EQ(uv[14].y, 0);

    hem->transform().setLocalPosition({0.5f, -2, 0});
    skin->deformedVertices(v, uv);
    const float bottomShift = v[1].x - 5, topShift = v[13].x - 5;  // middle column, bottom and top rows
    EXPECT_NEAR(bottomShift, 0.5f, 0.05f) << "the hem moves with its bone";
    EXPECT_LT(topShift, 0.1f) << "the waist barely moves";
    EXPECT_GT(v[7].x - 5, topShift) << "the middle bends between them";
    EXPECT_LT(v[7].x - 5, bottomShift);

    Component::Destroy(hem);
    w.frame(1.0 / 60);
    skin->deformedVertices(v, uv);
    EXPECT_EQ(v.size(), 15u) << "a destroyed bone leaves the mesh whole";
}

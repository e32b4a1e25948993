// The paint-and-erase mask: exact brush coverage, an erased count that always
// equals a recount, the first-fill rule of progress reports, strokes from the
// pointer, and the masked picture on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/MaskGrid.h"
#include "engine/render/PaintMask.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "render_test_util.h"
#include "support/Harness.h"

using namespace cb;

namespace {

// Distance from p to the segment a-b, in brush units.
double brushDistance(Vec2 p, Vec2 a, Vec2 b, const CellMetric& m) {
    // Turns a step in cells into brush units: u is what one column adds, v what one row adds. With
    // u = {2, 0} and v = {0, 0.5}, a step of (1, 2) cells becomes (2, 1), so a round brush covers
    // an oval of cells.
    auto toBrush = [&](double dx, double dy) {
        return std::pair<double, double>{dx * m.u.x + dy * m.v.x, dx * m.u.y + dy * m.v.y};
    };
    const auto [px, py] = toBrush(p.x - a.x, p.y - a.y);
    const auto [bx, by] = toBrush(b.x - a.x, b.y - a.y);
    const double bb = bx * bx + by * by;
    // t is where the nearest point lies along the stroke, and clamping it gives the stroke round
    // ends. A single stamp has bb = 0, and t = 0 then avoids a division by zero and measures from
    // a.
    const double t = bb > 0 ? std::clamp((px * bx + py * by) / bb, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * bx, py - t * by);
}

// Scale first, then turn. For 30 degrees, 0.7 and 1.3, u is about {0.61, 0.35} and v about {-0.65,
// 1.13}.
CellMetric rotatedScaled(float deg, float sx, float sy) {
    const float a = deg * kDegToRad, c = std::cos(a), s = std::sin(a);
    return {{c * sx, s * sx}, {-s * sy, c * sy}};
}

}  // namespace

TEST(MaskGrid, BrushCoversExactlyTheCellsWithinItsRadius) {
    struct Case {
        const char* name;
        CellMetric metric;
    };
    const Case cases[] = {
        {"square cells", {}},
        {"stretched picture", {{2.0f, 0}, {0, 0.5f}}},
        {"rotated and scaled", rotatedScaled(30, 0.7f, 1.3f)},
        {"mirrored", {{-1.0f, 0}, {0, 1.0f}}},
    };
    // The fixed seed repeats the same strokes on each run, so a failing stroke number can be
    // traced again.
    std::mt19937 rng(7);
    // Positions reach past the 40 x 30 grid on all sides, so strokes that are cut off by an edge
    // or miss the grid are tried too. The smallest radii can fall between cell centres and cover
    // nothing.
    std::uniform_real_distribution<float> pos(-8, 48), rad(0.3f, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 60; ++n) {
            // A new, fully erased grid for each stroke: whatever is no longer erased afterwards
            // was restored by this stroke alone.
            MaskGrid g;
            g.resize(40, 30, true);
            const Vec2 a{pos(rng), pos(rng)};
            const Vec2 b = n % 5 == 0 ? a : Vec2{pos(rng), pos(rng)};  // every fifth a single stamp
            const float r = rad(rng);
            const int covered = g.paintSegment(a, b, r, c.metric, false);
            int inside = 0;
            for (int j = 0; j < 30; ++j)
                for (int i = 0; i < 40; ++i) {
                    // A cell is judged by its centre, hence the half-cell offsets.
                    const double d = brushDistance({i + 0.5f, j + 0.5f}, a, b, c.metric);
                    if (std::fabs(d - r) < 1e-4) continue;  // on the rim: either is right
                    const bool want = d < r;
                    inside += want;
                    ASSERT_EQ(!g.erasedAt(i, j), want) << "cell " << i << "," << j << " stroke " << n;
                }
            // Cells on the rim were skipped above and are missing from `inside`, while
            // paintSegment may have counted them; the 2 leaves room for that.
            EXPECT_NEAR(covered, inside, 2);
            EXPECT_EQ(g.erasedCount(), g.recountErased());
        }
    }
}

TEST(MaskGrid, ErasedCountAlwaysEqualsARecount) {
    // Random erase and restore strokes over a grid where only some cells count;
    // after every stroke the kept count equals a full recount, and every cell
    // that changed lies inside the dirty rectangle handed out.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> pos(-10, 138), rad(0.5f, 14), coin(0, 1);
    MaskGrid g;
    g.resize(128, 96, false);
    std::vector<uint8_t> counted(128 * 96);
    for (auto& c : counted) c = coin(rng) < 0.8f;
    g.setCounted(counted);
    const CellMetric metric = rotatedScaled(12, 1.0f, 1.4f);
    std::vector<uint8_t> before = g.alpha();
    // Discards what the setup marked dirty, so the first rectangle checked belongs to the first
    // stroke.
    g.takeDirty();
    for (int n = 0; n < 1500; ++n) {
        // True for n = 399, 799 and 1199, so changes to the whole grid are mixed in with the
        // strokes and must keep the count and the rectangle right as well.
        if (n % 400 == 399) {
            g.setAll(coin(rng) < 0.5f);
        } else {
            const Vec2 a{pos(rng), pos(rng)};
            // Each offset falls between -14 and 15.6 cells, which keeps strokes short beside the
            // 128 x 96 grid.
            const Vec2 b{a.x + pos(rng) * 0.2f - 12, a.y + pos(rng) * 0.2f - 12};
            g.paintSegment(a, b, rad(rng), metric, coin(rng) < 0.5f);
        }
        ASSERT_EQ(g.erasedCount(), g.recountErased()) << "after stroke " << n;
        const CellRect d = g.takeDirty();
        for (int j = 0; j < g.height(); ++j)
            for (int i = 0; i < g.width(); ++i) {
                const size_t k = static_cast<size_t>(j) * g.width() + i;
                if (g.alpha()[k] != before[k]) {
                    // The right and bottom bounds are exclusive. Only one direction is checked:
                    // the rectangle may be larger than the change, but a changed cell outside it
                    // fails.
                    ASSERT_TRUE(i >= d.x0 && i < d.x1 && j >= d.y0 && j < d.y1) << "cell " << i << "," << j;
                }
            }
        before = g.alpha();
    }
    EXPECT_EQ(g.countedCells(), static_cast<int>(std::count(counted.begin(), counted.end(), 1)));
}

namespace {

// The cream surface picture at the origin under a 10-unit-high camera.
struct Surface {
    Harness h;
    PaintMask* mask = nullptr;
    std::vector<float> reports;

    explicit Surface(const char* sprite = "caramel/cream_surface", bool startErased = false) {
        GameObject* cam = h.world().activeScene()->root().createChild("Main Camera");
        cam->transform().setLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        GameObject* g = h.world().activeScene()->root().createChild("Cream");
        g->AddComponent<SpriteRenderer>()->sprite = h.world().assets().sprite(sprite);
        mask = g->AddComponent<PaintMask>();
        mask->startErased = startErased;
        mask->brushRadius = 0.4f;
        mask->Awake();  // rebuild with the fields set after AddComponent woke it
        // The listener holds `this`, so a Surface has to stay at the address where it was built.
        mask->addProgressListener([this](float f) { reports.push_back(f); });
    }
    // The cell under a world point of the unrotated picture.
    bool erasedAt(Vec2 w) const {
        // The picture is 5.125 x 3.375 units and centred on the origin, so x = 0 gives the middle
        // column. Nothing is clamped: w must lie on the picture.
        const int i = static_cast<int>((w.x + 2.5625f) / 5.125f * mask->width());
        // Rows run downwards while world y runs upwards, hence the subtraction: y = 1.6875 is row
        // 0.
        const int j = static_cast<int>((1.6875f - w.y) / 3.375f * mask->height());
        return mask->grid().erasedAt(i, j);
    }
};

}  // namespace

TEST(PaintMask, ReportsOnlyStrokesOnThePictureAndOnlyAfterTheFirstFill) {
    Surface s;
    ASSERT_GT(s.mask->width(), 100);
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 0);

    s.mask->setBrushMode(BrushMode::Erase);
    s.mask->strokeWorld({-1, 0}, {1, 0});
    EXPECT_TRUE(s.reports.empty()) << "a mask never filled reports nothing";
    EXPECT_GT(s.mask->erasedFraction(), 0) << "but it paints";

    s.mask->fill();
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 1);
    EXPECT_TRUE(s.reports.empty()) << "fill reports nothing";

    s.mask->setBrushMode(BrushMode::Restore);
    s.mask->strokeWorld({-1, 0}, {1, 0});
    // An ASSERT, since the next lines read reports[0].
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_LT(s.reports[0], 1);
    EXPECT_FLOAT_EQ(s.reports[0], s.mask->erasedFraction());

    s.mask->strokeWorld({-1, 0}, {1, 0});  // over painted cells: reported, unchanged
    ASSERT_EQ(s.reports.size(), 2u);
    EXPECT_FLOAT_EQ(s.reports[1], s.reports[0]);

    s.mask->strokeWorld({-9, 4}, {-7, 4});  // beside the picture
    EXPECT_EQ(s.reports.size(), 2u);

    s.mask->clear();
    EXPECT_FLOAT_EQ(s.mask->erasedFraction(), 0);
    EXPECT_EQ(s.reports.size(), 2u) << "clear reports nothing";

    Surface pre("caramel/cream_surface", /*startErased=*/true);
    EXPECT_FLOAT_EQ(pre.mask->erasedFraction(), 1);
    pre.mask->setBrushMode(BrushMode::Restore);
    pre.mask->strokeWorld({0, 0}, {0, 0});
    EXPECT_EQ(pre.reports.size(), 1u) << "starting erased counts as the first fill";
}

TEST(PaintMask, EmptyCornersOfThePictureDoNotCount) {
    Surface s;
    const int all = s.mask->width() * s.mask->height();
    EXPECT_LT(s.mask->grid().countedCells(), all * 95 / 100);
    EXPECT_GT(s.mask->grid().countedCells(), all * 70 / 100);
    EXPECT_FALSE(s.mask->grid().counts(0, 0));
    EXPECT_TRUE(s.mask->grid().counts(s.mask->width() / 2, s.mask->height() / 2));

    // Paint everything but the canvas corners: a few percent of the cells
    // stay erased, yet almost nothing that counts does.
    s.mask->fill();
    s.mask->setBrushMode(BrushMode::Restore);
    s.mask->brushRadius = 0.3f;
    // Strips 0.6 high and 0.25 apart overlap, and cover the full width for y between -1.3 and 1.3.
    for (float y = -1.0f; y <= 1.0f; y += 0.25f) s.mask->strokeWorld({-2.6f, y}, {2.6f, y});
    // The columns cover the full height from x = -2.2 to about 2.15. Only the four corners outside
    // both sets stay erased, roughly 3 percent of the picture.
    for (float x = -1.9f; x <= 1.9f; x += 0.25f) s.mask->strokeWorld({x, -1.7f}, {x, 1.7f});
    const auto& a = s.mask->alpha();
    // Taken over all cells, unlike erasedFraction(), which leaves out those that don't count. The
    // gap between the two is what this test is about.
    const double rawErased = static_cast<double>(std::count(a.begin(), a.end(), MaskGrid::kErased)) / all;
    EXPECT_GT(rawErased, 0.02);
    EXPECT_LT(s.mask->erasedFraction(), 0.01f);
}

TEST(PaintMask, PointerStrokesJoinFastMovesAndStartAfreshOnEachPress) {
    Surface s;
    s.mask->fill();
    s.mask->setBrushMode(BrushMode::Restore);
    s.h.pressAt({-2, 0.5f});
    s.h.dragTo({2, 0.5f});  // one frame: four units in a single jump
    // Samples lie closer together than the brush radius of 0.4. Stamps at the two ends alone would
    // leave the middle erased.
    for (float x = -2; x <= 2; x += 0.1f) ASSERT_FALSE(s.erasedAt({x, 0.5f})) << "gap at x " << x;
    s.h.releaseAt({2, 0.5f});
    const size_t reports = s.reports.size();
    EXPECT_GE(reports, 2u);

    s.h.runFor(0.2);
    EXPECT_EQ(s.reports.size(), reports) << "no strokes while the finger is up";

    s.h.pressAt({-2, -1});  // a new press is not joined to where the last one ended
    s.h.releaseAt({-2, -1});
    EXPECT_FALSE(s.erasedAt({-2, -1}));
    // The midpoint of a line from the last release at (2, 0.5) to the new press at (-2, -1), so a
    // joined stroke would have restored it. The first stroke reaches down only to y = 0.1.
    EXPECT_TRUE(s.erasedAt({0, -0.25f}));
}

TEST(PaintMask, ListenersMayRemoveThemselvesWhileCalled) {
    Surface s;
    s.mask->fill();
    int first = 0, second = 0;
    PaintMask::ListenerId id = 0;
    // The lambda reads `id` by reference when called, by which time the assignment has stored the
    // real value.
    id = s.mask->addProgressListener([&](float) {
        ++first;
        s.mask->removeProgressListener(id);
    });
    // Added after the one that removes itself, so it shows that a removal during the calls doesn't
    // make the next listener miss its turn.
    s.mask->addProgressListener([&](float) { ++second; });
    s.mask->strokeWorld({0, 0}, {0, 0});
    s.mask->strokeWorld({0, 0}, {0, 0});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(s.mask->progressListenerCount(), 2);  // the fixture's own and `second`
}

TEST(PaintMask, MaskedPictureShowsOnlyWhereItIsNotErased) {
    cbtest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    auto red = cbtest::solidSprite(dir.path / "red.png", 200, 100, 230, 40, 50);  // 2 x 1 units
    test::HarnessOptions o;
    o.screenWidth = 320;
    o.screenHeight = 180;
    Harness h(o);
    GameObject* cam = h.world().activeScene()->root().createChild("Main Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // Half the height of the view: 2 units over 180 pixels.
    camera->orthographicSize = 1;  // 90 px a unit
    camera->backgroundColor = Color::hex(0x2040A0);
    GameObject* g = h.world().activeScene()->root().createChild("Cream");
    g->AddComponent<SpriteRenderer>()->sprite = red.get();
    auto* mask = g->AddComponent<PaintMask>();
    mask->paintWithPointer = false;
    mask->brushRadius = 0.25f;

    Assets assets;
    std::string why;
    auto backend = makeHeadlessBackend(320, 180, assets.font("Quicksand-Bold")->file, why);
    ASSERT_TRUE(backend) << why;
    h.world().setRenderer(&backend->renderer());
    auto colourAt = [&](Vec2 w) {
        h.runFrames(1);
        SDL_Surface* px = backend->renderer().readPixels();
        const Vec2 p = h.toScreen(w);
        // Surface rows count from the top and h.toScreen() from the bottom, so y is flipped: world
        // (0.5, 0) is screen (205, 90), which is row 89.
        const cbtest::Rgba c = cbtest::pixel(px, static_cast<int>(p.x), 180 - 1 - static_cast<int>(p.y));
        SDL_FreeSurface(px);
        // The picture's red is 230 and the background's only 32, with a blue of 160. A '?' means
        // neither was drawn there.
        return c.r > 150 ? 'R' : c.b > 120 ? 'B' : '?';
    };
    EXPECT_EQ(colourAt({0.5f, 0}), 'R') << "a clear mask shows the picture";
    mask->fill();
    EXPECT_EQ(colourAt({0.5f, 0}), 'B') << "a filled mask hides it";
    mask->setBrushMode(BrushMode::Restore);
    // A stamp of radius 0.25 reaches from x = 0.25 to 0.75, well short of the point at -0.5
    // checked below.
    mask->strokeWorld({0.5f, 0}, {0.5f, 0});
    EXPECT_EQ(colourAt({0.5f, 0}), 'R') << "the brush paints it back";
    EXPECT_EQ(colourAt({-0.5f, 0}), 'B') << "only where it went";
    mask->clear();
    EXPECT_EQ(colourAt({-0.5f, 0}), 'R');
    // The backend was declared after the harness and is destroyed before it, so the world has to
    // let go of the renderer first.
    h.world().setRenderer(nullptr);
}

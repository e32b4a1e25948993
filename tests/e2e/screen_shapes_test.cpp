// Every scene on every screen shape the game supports, from a 4:3 tablet to a
// 2.4:1 phone, played through by the autoplay player:
// - the screen adapter gives the camera its band's size and the UI its match;
// - the first frame drawn has scene at both edge columns, never clear colour;
// - an object that has left the view of some shape and come to rest has left
//   the view of this one too (nothing parks half in view on a long phone);
// - nothing a child must press rests under the ad banner or, while it shows,
//   the MREC, and a thing in the scene that a hint asks for rests wholly on
//   the screen;
// - each station's main things (bowl, cake, jar, pan, tools, the packed box),
//   drawn whole, rest on the screen clear of the banner and the MREC;
// - what waits off to the side to come in waits out of view;
// - every hint's fingertip and drag path lie on the screen, clear of the banner;
// - a square or upright window shows the game on a 4:3 band.
// One shard per shape; each shard plays every scene from its file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/PictureCoverage.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Button.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/RectTransform.h"
#include "engine/services/local/LocalAds.h"
#include "game/GameConfig.h"
#include "game/helpers/GestureHint.h"
#include "game/screen/MultiRez.h"
#include "support/Harness.h"
#include "support/game/CrossSceneSetup.h"

namespace {

struct Shape {
    const char* name;
    int w, h;
    float cameraSize;  // the adapter's band
    float uiMatch;     // the scenes' UI canvas scaler after the adapter
};
// The program keeps the banner's strip clear below the camera's view, so the
// band comes from the shape of the screen above the strip; a square or
// upright window shows the game on a 4:3 band across its middle.
const Shape kShapes[] = {
    {"4x3", 1024, 768, 4.2f, 1},       {"16x10", 1280, 800, 3.5f, 1},  {"16x9", 1920, 1080, 3.6f, 1},
    {"16x9small", 1280, 720, 3.6f, 1}, {"19x9", 2340, 1080, 3.6f, 1},  {"20x9", 2400, 1080, 3.6f, 1},
    {"22x10", 2376, 1080, 3.6f, 1},    {"24x10", 2592, 1080, 3.6f, 1}, {"1x1", 1000, 1000, 4.2f, 1},
    {"upright", 600, 1000, 4.2f, 1},
};

// The things each station is about: drawn whole (with their children), they
// rest on the screen and clear of the banner wherever they stop in view.
const std::map<std::string, std::vector<std::string>> kMainThings = {
    {"1.CaramelMaking",
     {"CaramelStation/Stove", "CaramelStation/Stove/FryPan", "CaramelStation/FryPan2", "CaramelStation/Bowl", "CaramelStation/PlateStage/CheesePlate",
      "CaramelStation/SpatulaStage/Spectula", "SugarStation/SugarBox"}},
    {"1.Dollpondant",
     {"PondantStation/RollingMode/Board", "PondantStation/RollingMode/RollingPin", "PondantStation/CuttingMode/Board",
      "PondantStation/CuttingMode/Knife"}},
    {"1.StrawberryCut", {"CutStation/TrayStage/CuttingTray", "CutStation/Bowl", "CutStation/KnifeStage/Knife"}},
    {"2.CaramelCone", {"ConeStation/ConeStand", "ConeStation/BowlStage/Bowl"}},
    {"2.DollCakeCream",
     {"CreamingMode/Plate", "CreamingMode/BowlHolder/CreamBowl", "CuttingMode/Plate2", "CuttingMode/Knife"}},
    {"2.StrawberryBlend", {"BlenderStage/Blender", "CreamBox"}},
    {"3.BlueDollDressShape", {"DressStation/Plate", "DressStation/PinkCream", "DressStation/Pin"}},
    {"3.CaramelCreamCake", {"CreamStation/PlateStage/Plate", "CreamStation/BowlStage/CreamBowl"}},
    {"3.StrawberryDecor", {"Plate", "ConeStage/Cone1", "PackingScene/Box"}},
    {"4.CreamDecor", {"Plate", "ConeStage/CaramelCone", "PackingScene/Box"}},
    {"4.PinkDollDecor", {"Plate", "PackingScene/Box"}},
    {"5.YellowDollDecor", {"Plate", "PackingScene/Box"}},
    {"5.Yellow2DollDecor", {"Plate", "PackingScene/Box"}},
    {"6.BlueDollDecor", {"Plate", "PackingScene/Box"}},
    {"BatterMake",
     {"MakeProcess/Bowl", "MakeProcess/EggStation/Egg", "MakeProcess/SugarStation/SugarBox",
      "MakeProcess/FlourStation/Sieve", "MakeProcess/MixStation/Mixer",
      "PourStation/Mold", "PourStation/Bowl"}},
    {"OvenBake", {"OvenStation/Oven", "OvenStation/CakeMold"}},
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Half the width and height seen on every shape: whatever rests wholly outside
// this has been sent away on at least one of them.
constexpr float kCommonHalfW = 6.27f, kCommonHalfH = 3.5f;
constexpr double kSceneSeconds = 240;
constexpr int kSampleFrames = 10;
constexpr double kIdleSeconds = 3;

struct Box {
    cb::Vec2 min, max;
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool contains(const Box& o) const { return min.x <= o.min.x && o.max.x <= max.x && min.y <= o.min.y && o.max.y <= max.y; }
};

std::string text(const Box& b) {
    std::ostringstream s;
    s << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
    return s.str();
}

bool underAds(const cb::GameObject& g) {
    for (const cb::GameObject* p = &g; p; p = p->parent())
        if (p->name() == "TestAds") return true;
    return false;
}

void walk(cb::GameObject& g, const std::function<void(cb::GameObject&)>& f) {
    if (!g.activeInHierarchy()) return;
    f(g);
    for (int i = 0; i < g.childCount(); ++i) walk(*g.child(i), f);
}

/// What a child presses on this object, in screen pixels: an interactable
/// button's rect, or the enabled collider of a touch the scene asks for (what
/// its autoplay table presses); colliders that only hold things up are not.
bool pressRect(cb::GameObject& g, const cb::Camera& cam, bool asked, Box& out) {
    std::vector<cb::Vec2> pts;
    if (auto* b = g.GetComponent<cb::Button>(); b && b->enabled() && b->interactable) {
        if (auto* rt = g.GetComponent<cb::RectTransform>()) {
            cb::Vec2 k[4];
            rt->screenCorners(k);
            pts.assign(k, k + 4);
        }
    } else if (asked) {
        for (auto& c : g.components()) {
            auto* col = dynamic_cast<cb::Collider2D*>(c.get());
            if (!col || !col->enabled() || col->isTrigger) continue;
            for (cb::Vec2 p : col->localOutline())
                pts.push_back(cam.worldToScreen(g.transform().transformPoint(cb::Vec3(p, 0))));
        }
    }
    if (pts.empty()) return false;
    out = {pts[0], pts[0]};
    for (cb::Vec2 p : pts) {
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return true;
}

/// The world rectangle of what a picture really shows: its pixels at least
/// half opaque, found on a grid over it (clear margins left out). False when
/// nothing of it shows.
bool opaqueBounds(const cb::SpriteRenderer& sr, cb::PictureCoverageCache& cache, cb::Vec2& min, cb::Vec2& max) {
    constexpr int kCells = 32;
    float x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // fractions of the picture from its bottom-left
    std::vector<uint8_t> cells;
    if (cb::pictureCoverage(cache, *sr.sprite, kCells, kCells, cells)) {
        int c0 = kCells, c1 = -1, r0 = kCells, r1 = -1;  // row 0 at the top
        for (int r = 0; r < kCells; ++r)
            for (int c = 0; c < kCells; ++c)
                if (cells[static_cast<size_t>(r * kCells + c)]) {
                    c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
                }
        if (c1 < 0) return false;
        x0 = static_cast<float>(c0) / kCells, x1 = static_cast<float>(c1 + 1) / kCells;
        y0 = 1 - static_cast<float>(r1 + 1) / kCells, y1 = 1 - static_cast<float>(r0) / kCells;
    }
    const cb::Vec2 size = sr.sprite->worldSize();
    const cb::Vec2 lo = {-sr.sprite->pivot.x * size.x, -sr.sprite->pivot.y * size.y};
    const cb::Affine m = sr.transform().localToWorld();
    min = {1e30f, 1e30f};
    max = {-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        float x = lo.x + ((i & 1) ? x1 : x0) * size.x, y = lo.y + ((i & 2) ? y1 : y0) * size.y;
        if (sr.flipX) x = -x;
        if (sr.flipY) y = -y;
        const cb::Vec3 c = m.apply({x, y, 0});
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return max.x > min.x && max.y > min.y;
}

/// What is drawn of the main thing `g` on the screen, part by part (screen
/// rectangles): its picture and its children's, leaving out soft shadows on
/// the table, hints, clear margins of pictures, parts off the screen altogether (waiting to come in, or sent
/// away) and main things of their own.
std::vector<std::pair<cb::GameObject*, Box>> drawnParts(cb::GameObject& g, const cb::Camera& cam, const Box& screen,
                                                        const std::vector<std::string>& mains,
                                                        cb::PictureCoverageCache& cache) {
    std::vector<std::pair<cb::GameObject*, Box>> out;
    std::function<void(cb::GameObject&)> visit = [&](cb::GameObject& part) {
        if (!part.activeInHierarchy() || part.name() == "Shadow" || part.GetComponent<GestureHint>()) return;
        if (&part != &g && std::find(mains.begin(), mains.end(), part.path()) != mains.end()) return;
        if (auto* sr = part.GetComponent<cb::SpriteRenderer>(); sr && sr->enabled() && sr->sprite && sr->color.a > 0.01f) {
            cb::Vec2 mn, mx;
            if (opaqueBounds(*sr, cache, mn, mx)) {
                const Box b{cam.worldToScreen(cb::Vec3(mn, 0)), cam.worldToScreen(cb::Vec3(mx, 0))};
                if (b.overlaps(screen)) out.emplace_back(&part, b);
            }
        }
        for (int i = 0; i < part.childCount(); ++i) visit(*part.child(i));
    };
    visit(g);
    return out;
}

class ScreenShapes : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const cb::Font* font = assets_.font("Quicksand-Bold");
        ASSERT_NE(font, nullptr);
        std::string why;
        backend_ = cb::makeHeadlessBackend(GetParam().w, GetParam().h, font->file, why);
        ASSERT_TRUE(backend_) << why;
    }

    void checkBand(Harness& h) {
        const Shape& s = GetParam();
        const cb::Camera* cam = h.world().mainCamera();
        ASSERT_NE(cam, nullptr);
        EXPECT_FLOAT_EQ(cam->orthographicSize, s.cameraSize);
        EXPECT_FLOAT_EQ(cam->transform().position().x, 0);
        auto* rez = h.world().activeScene()->root().GetComponentInChildren<MultiRez>(true);
        ASSERT_NE(rez, nullptr) << "every scene carries the screen adapter";
        if (rez->canvasObjScale) {
            EXPECT_FLOAT_EQ(rez->canvasObjScale->matchWidthOrHeight, s.uiMatch);
        }
        EXPECT_EQ(h.services().device.sleepTimeout(), cb::DeviceInfo::kNeverSleep);
    }

    // Drawn with a clear colour that no art uses, so any of it at an edge shows.
    void checkEdges(Harness& h) {
        cb::Camera* cam = h.world().mainCamera();
        const cb::Color was = cam->backgroundColor;
        cam->backgroundColor = cb::Color::hex(0xFF00FF);
        backend_->renderer().render(h.world());
        cam->backgroundColor = was;
        SDL_Surface* px = backend_->renderer().readPixels();
        ASSERT_NE(px, nullptr);
        int bare[2] = {0, 0};
        // The game's screen: on a band of a squarer window, the rows between the bars.
        const int top = px->h - h.world().screenBottom() - h.world().screenHeight;
        for (int side = 0; side < 2; ++side)
            for (int y = std::max(0, top); y < std::min(px->h, top + h.world().screenHeight); ++y) {
                const int x = side ? px->w - 1 : 0;
                const auto* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
                if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF) ++bare[side];
            }
        SDL_FreeSurface(px);
        EXPECT_EQ(bare[0], 0) << "pixels of clear colour in the left edge column";
        EXPECT_EQ(bare[1], 0) << "pixels of clear colour in the right edge column";
    }

    // One look at the scene: objects that stood still since the last look are at rest.
    void sample(Harness& h, const std::string& scene) {
        const cb::Camera* cam = h.world().mainCamera();
        if (!cam) return;
        const Box view = worldSeen(h, *cam);
        const int sw = h.world().screenWidth, sh = h.world().screenHeight;
        Box banner, mrec;
        cb::LocalAds::bannerScreenRect(sw, sh, banner.min, banner.max);
        cb::LocalAds::mrecScreenRect(sw, sh, mrec.min, mrec.max);
        const bool mrecShows = h.services().ads.mrecVisible;
        std::map<const cb::GameObject*, cb::Vec3> now;
        std::set<const cb::GameObject*> asked, due;  // due: its hint shows now
        for (const AutoPlayer::Rule& r : rules_)
            if (const cb::GameObject* g = h.world().find(r.target)) {
                asked.insert(g);
                if (const cb::GameObject* hint = h.world().find(r.when); hint && hint->activeInHierarchy())
                    due.insert(g);
            }
        const Box screen{{0, 0}, {static_cast<float>(sw), static_cast<float>(sh)}};
        walk(h.world().activeScene()->root(), [&](cb::GameObject& g) {
            if (underAds(g)) return;
            const cb::Vec3 p = g.transform().position();
            now[&g] = p;
            auto last = last_.find(&g);
            const bool resting = last != last_.end() && last->second == p;
            auto [first, isNew] = first_.emplace(&g, p);
            Box b;
            // Seen at rest from its first look on, outside the middle yet in view: waiting there.
            if (isNew) waitCandidates_.insert(&g);
            else if (waitCandidates_.erase(&g) && resting && leftButInView(g, view, b)) waitingInView_[&g] = b;
            if (auto w = waitingInView_.find(&g); w != waitingInView_.end() && first->second != p) {
                report(scene, g, "waited in view at " + text(w->second) + " before it came in");
                waitingInView_.erase(w);
            }
            if (!resting) return;

            Box press;
            const bool pressable = pressRect(g, *cam, asked.count(&g) > 0, press);
            if (pressable && press.overlaps(banner))
                report(scene, g, "rests under the banner at " + text(press) + " px (banner " + text(banner) + ")");
            if (pressable && mrecShows && press.overlaps(mrec))
                report(scene, g, "rests under the MREC at " + text(press) + " px (MREC " + text(mrec) + ")");
            // (Bars of buttons may wait below the screen and slide up in their own time.)
            if (pressable && due.count(&g) && !g.GetComponent<cb::Button>() && !screen.contains(press))
                report(scene, g, "is due but rests partly off the screen at " + text(press) + " px");

            if (first->second != p && leftButInView(g, view, b))
                report(scene, g, "has left the middle but rests in view at " + text(b));
        });
        if (auto it = kMainThings.find(scene); it != kMainThings.end())
            for (const std::string& path : it->second) {
                cb::GameObject* g = h.world().find(path);
                if (!g || !g->activeInHierarchy()) continue;
                const auto parts = drawnParts(*g, *cam, screen, it->second, coverage_);
                if (!parts.empty()) seenMain_.insert(path);
                for (const auto& [part, drawn] : parts) {
                    auto was = last_.find(part);
                    if (was == last_.end() || was->second != now[part]) continue;  // on its way
                    if (drawn.overlaps(banner))
                        report(scene, *part, "is drawn under the banner at " + text(drawn) + " px (banner " + text(banner) + ")");
                    if (mrecShows && drawn.overlaps(mrec))
                        report(scene, *part, "is drawn under the MREC at " + text(drawn) + " px (MREC " + text(mrec) + ")");
                    if (!screen.contains(drawn))
                        report(scene, *part, "is drawn partly off the screen at " + text(drawn) + " px");
                }
            }
        last_ = std::move(now);

        // (A hint whose hand waits off the screen with its bar shows nothing yet.)
        for (GestureHint* hint : GestureHint::shownIn(h.world())) {
            const std::vector<cb::Vec2> path = hint->screenPath(h.world());
            if (path.empty() || !screen.contains(Box{path[0], path[0]})) continue;
            for (cb::Vec2 p : path) {
                const Box at{p, p};
                if (!screen.contains(at))
                    report(scene, hint->gameObject(), "leads the finger off the screen at " + text(at) + " px");
                else if (at.overlaps(banner))
                    report(scene, hint->gameObject(), "leads the finger under the banner at " + text(at) + " px");
            }
        }
    }

    // The world the whole screen shows, the banner's strip below the view included.
    static Box worldSeen(Harness& h, const cb::Camera& cam) {
        const cb::Vec3 lo = cam.screenToWorld({0, 0});
        const cb::Vec3 hi = cam.screenToWorld({static_cast<float>(h.world().screenWidth), static_cast<float>(h.world().screenHeight)});
        return {{lo.x, lo.y}, {hi.x, hi.y}};
    }

    // A moved sprite wholly outside the middle every shape shows, yet in this view.
    static bool leftButInView(const cb::GameObject& g, const Box& view, Box& b) {
        auto* sr = g.GetComponent<cb::SpriteRenderer>();
        if (!sr || !sr->enabled() || !sr->sprite || sr->color.a <= 0.01f) return false;
        sr->worldBounds(b.min, b.max);
        if (!(b.max.x > b.min.x && b.max.y > b.min.y)) return false;  // scaled to nothing
        const Box common{{-kCommonHalfW, -kCommonHalfH}, {kCommonHalfW, kCommonHalfH}};
        // A part of something that stays (a plate's shadow under the plate) has not left.
        for (const cb::GameObject* p = g.parent(); p; p = p->parent())
            if (auto* psr = p->GetComponent<cb::SpriteRenderer>(); psr && psr->enabled() && psr->sprite) {
                Box pb;
                psr->worldBounds(pb.min, pb.max);
                if (pb.overlaps(common)) return false;
            }
        return !b.overlaps(common) && b.overlaps(view);
    }

    // What the last frame of a scene shows before the next one opens: whatever
    // has left by then must be out of view, at rest or not.
    std::vector<std::string> leftOnThisFrame(Harness& h) {
        std::vector<std::string> out;
        const cb::Camera* cam = h.world().mainCamera();
        if (!cam) return out;
        const Box view = worldSeen(h, *cam);
        walk(h.world().activeScene()->root(), [&](cb::GameObject& g) {
            auto first = first_.find(&g);
            Box b;
            if (first != first_.end() && first->second != g.transform().position() && leftButInView(g, view, b))
                out.push_back(g.path() + " is still in view at " + text(b) + " as the scene ends");
        });
        return out;
    }

    void report(const std::string& scene, cb::GameObject& g, const std::string& what) {
        if (reported_.insert(scene + "|" + g.path() + "|" + what.substr(0, 12)).second)
            ADD_FAILURE() << scene << " at " << GetParam().w << "x" << GetParam().h << ": " << g.path() << " "
                          << what;
    }

    void playScene(const std::string& scene, float listPos = 0, bool allOpen = false) {
        SCOPED_TRACE(scene + " list at " + std::to_string(listPos) + (allOpen ? ", every cake open" : ""));
        Harness h(handedOver([&](game::CrossScene& s) { s.Cont_Pos = listPos; },
                             cb::test::HarnessOptions{.screenWidth = GetParam().w,
                                                      .screenHeight = GetParam().h,
                                                      .narrowestAspect = game::config::kNarrowestAspect,
                                                      .bannerShare = cb::LocalAds::bannerShare()}));
        if (allOpen) h.services().store.SetInt("VisibleLevels", 6);
        ASSERT_TRUE(h.world().loadSceneNow(scene));
        h.runFrames(2);
        checkBand(h);
        checkEdges(h);
        last_.clear();
        first_.clear();
        waitingInView_.clear();
        waitCandidates_.clear();
        seenMain_.clear();
        rules_.clear();
        std::string error;
        ASSERT_TRUE(AutoPlayer::parseRules(h.world().activeScene()->autoplay(), rules_, error)) << error;
        // A while untouched first: menus and lists at their start positions.
        int frame = 0;
        while (h.scene() == scene && h.world().time() < kIdleSeconds) {
            h.runFrames(1);
            if (++frame % kSampleFrames == 0 && h.scene() == scene) sample(h, scene);
        }
        AutoPlayer player;
        std::vector<std::string> shown;
        while (h.scene() == scene && !player.finished() && !player.stuck() && h.world().time() < kSceneSeconds) {
            shown = leftOnThisFrame(h);
            player.beforeFrame(h.world());
            h.runFrames(1);
            if (++frame % kSampleFrames == 0 && h.scene() == scene) sample(h, scene);
        }
        // The frame drawn last was the one before the load.
        if (h.scene() != scene)
            for (const std::string& s : shown)
                ADD_FAILURE() << scene << " at " << GetParam().w << "x" << GetParam().h << ": " << s;
        if (auto it = kMainThings.find(scene); it != kMainThings.end()) {
            for (const std::string& path : it->second)
                EXPECT_TRUE(seenMain_.count(path)) << scene << ": " << path << " was never drawn";
        }
    }

    cb::Assets assets_;
    std::unique_ptr<cb::Backend> backend_;
    std::map<const cb::GameObject*, cb::Vec3> last_, first_;
    std::map<const cb::GameObject*, Box> waitingInView_;  // first seen outside the middle, yet in view
    std::set<const cb::GameObject*> waitCandidates_;
    std::set<std::string> seenMain_;
    cb::PictureCoverageCache coverage_;
    std::set<std::string> reported_;
    std::vector<AutoPlayer::Rule> rules_;
};

TEST_P(ScreenShapes, EverySceneFitsTheShape) {
    for (const std::string& scene : assets_.sceneNames()) playScene(scene);
    // The list positions the selection screen opens at: from the menu, and
    // after each line's Next (beyond the end it stops at the end).
    for (float pos : {0.f, 423.83f, 580.f, 840.f, 1831.6f})
        for (bool allOpen : {false, true}) playScene("Selection", pos, allOpen);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace

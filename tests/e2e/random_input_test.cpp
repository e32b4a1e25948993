// Random fingers over every scene: presses, holds, drags and releases at
// random places and times, up to five fingers at once, then the autoplay
// player takes over and must finish a cake from wherever the fingers left the
// game. No frame may work for 700 ms (counted in this thread's processor
// time: a busy machine stretches the clock, not the work); the sanitizer
// build turns any memory or undefined-behaviour fault into a failure of the
// session that caused it.
//
// Sessions are seeded by their number and replay exactly: a failure names
// its session, and CB_RANDOM_SESSION=N runs only session N (in whichever
// shard holds it); CB_RANDOM_TRACE=1 prints every event, CB_RANDOM_ALL=1 goes
// on past the first failing session. The scenes are listed from the asset
// folder when the test runs, so a new scene joins by itself.
#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTarget.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RectTransform.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalReviewPrompt.h"
#include "game/GameConfig.h"
#include "game/corner/PlayTime.h"
#include "game/station/CrossScene.h"
#include "game/flow/LevelMenager.h"
#include "support/Harness.h"

namespace {

constexpr int kSessions = 500;
constexpr int kShards = 10;
constexpr int kEvents = 500;
constexpr int kFingers = 5;
constexpr double kFrameLimitMs = 700;
// A whole cake from its first scene takes a few minutes of game time.
constexpr double kAutoplaySeconds = 1500;

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{1920, 1080}, {2340, 1080}, {1024, 768}};

// Every scene a child plays in: the rest scenes end play on purpose, and only
// a grown-up behind the gate leaves them.
std::vector<std::string> sceneList() {
    std::vector<std::string> scenes = cb::Assets().sceneNames();
    std::erase_if(scenes, [](const std::string& s) { return s == game::kSleepyScene || s == game::kRestScene; });
    return scenes;
}

// Where a press on this object would land, somewhere over its shape.
bool pointOn(cb::GameObject& g, cb::Random& rng, cb::Vec2& screen) {
    for (auto& c : g.components()) {
        if (auto* rt = dynamic_cast<cb::RectTransform*>(c.get())) {
            cb::Vec2 k[4];
            rt->screenCorners(k);
            const float u = rng.range(0.1f, 0.9f), v = rng.range(0.1f, 0.9f);
            screen = lerp(lerp(k[0], k[1], u), lerp(k[3], k[2], u), v);
            return true;
        }
        if (auto* col = dynamic_cast<cb::Collider2D*>(c.get())) {
            const cb::Camera* cam = g.world() ? g.world()->mainCamera() : nullptr;
            if (!cam) return false;
            screen = cam->worldToScreen(g.transform().transformPoint(cb::Vec3(col->offset, 0)));
            screen = screen + cb::Vec2{rng.range(-40.f, 40.f), rng.range(-40.f, 40.f)};
            return true;
        }
    }
    // A thing of the room answers over its picture.
    for (auto& c : g.components()) {
        auto* t = dynamic_cast<cb::PointerTarget*>(c.get());
        auto* r = g.GetComponentInChildren<cb::SpriteRenderer>();
        const cb::Camera* cam = g.world() ? g.world()->mainCamera() : nullptr;
        if (!t || !t->backgroundLayer() || !r || !cam) continue;
        cb::Vec2 lo, hi;
        r->worldBounds(lo, hi);
        const float u = rng.range(0.1f, 0.9f), v = rng.range(0.1f, 0.9f);
        screen = cam->worldToScreen(cb::Vec3(cb::lerp(lo.x, hi.x, u), cb::lerp(lo.y, hi.y, v), 0));
        return true;
    }
    return false;
}

void collectPressable(cb::GameObject& g, std::vector<cb::GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    for (auto& c : g.components())
        if (auto* t = dynamic_cast<cb::PointerTarget*>(c.get()); t && c->enabled() && t->pressable()) {
            out.push_back(&g);
            break;
        }
    for (int i = 0; i < g.childCount(); ++i) collectPressable(*g.child(i), out);
}

class Session {
public:
    Session(int index, const std::string& scene, const Screen& screen)
        : index_(index), scene_(scene), rng_(0x5eed0000u + static_cast<uint64_t>(index)),
          h_(cb::test::HarnessOptions{.screenWidth = screen.w, .screenHeight = screen.h}) {
        // The desktop program's ads and review dialog: they put their own
        // buttons and overlays in the fingers' way.
        h_.services().services.ads = &ads_;
        h_.services().services.review = &review_;
        ads_.attach(h_.world());
        review_.attach(h_.world());
    }

    std::string where() const {
        return "session " + std::to_string(index_) + " (from " + scene_ + ", now in " + h_.scene() +
               "; replay with CB_RANDOM_SESSION=" + std::to_string(index_) + ")";
    }

    // The run as the game would have it on arriving at the scene: the level
    // manager of the main menu kept, a level in the store and its cake's
    // cross-scene state. Which level is random: the selection screen and the
    // doll decorations' scene buttons reach any scene with any of them.
    bool arrive() {
        if (!h_.world().loadSceneNow("Mainmenu")) return false;
        frames(2);
        LevelMenager* lm = game::crossScene(h_.world()).Instance;
        if (!lm) return false;
        std::vector<int> playable;
        cb::Assets& a = h_.world().assets();
        for (int i = 0; i < 6; ++i)
            if (i < static_cast<int>(lm->SceneNames.size()) && i < static_cast<int>(lm->AfterBakeScenes.size()) &&
                a.hasScene(lm->SceneNames[static_cast<size_t>(i)]) &&
                a.hasScene(lm->AfterBakeScenes[static_cast<size_t>(i)]))
                playable.push_back(i);
        if (playable.empty()) return false;
        const int level = playable[static_cast<size_t>(rng_.range(static_cast<int>(playable.size())))];
        cb::PrefsStore& store = h_.services().store;
        store.SetInt("Levels", level);
        store.SetInt("VisibleLevels", level + 1 + 6 * rng_.range(3));
        store.SetInt("firsttime", rng_.range(2));
        game::CrossScene& run = game::crossScene(h_.world());
        run.LoadScene = lm->SceneNames[static_cast<size_t>(level)];
        run.AfterBakeScene = lm->AfterBakeScenes[static_cast<size_t>(level)];
        run.DollCake_Num =
            level < static_cast<int>(lm->DollCake_Nums.size()) ? lm->DollCake_Nums[static_cast<size_t>(level)] : 0;
        run.Cont_Pos = 0;
        lm->LevelUi();
        if (scene_ != "Mainmenu" && !h_.world().loadSceneNow(scene_)) return false;
        frames(1);
        return true;
    }

    void fingers() {
        cb::Input& in = h_.world().input();
        for (int e = 0; e < kEvents; ++e) {
            const int roll = rng_.range(100);
            const int held = heldCount();
            if (roll < 3) {
                const cb::Key keys[] = {cb::Key::Space, cb::Key::Escape, cb::Key::Back};
                in.keyDown(keys[rng_.range(3)]);
            } else if (held == 0 || (roll < 40 && held < kFingers)) {
                const int f = freeFinger();
                at_[f] = somewhere();
                down_[f] = true;
                in.fingerDown(f, at_[f]);
            } else if (roll < 75) {
                const int f = heldFinger();
                at_[f] = rng_.range(100) < 60 ? at_[f] + cb::Vec2{rng_.range(-80.f, 80.f), rng_.range(-80.f, 80.f)}
                                              : somewhere();
                in.fingerMove(f, at_[f]);
            } else {
                const int f = heldFinger();
                down_[f] = false;
                in.fingerUp(f, at_[f]);
            }
            if (trace_) traceEvent(e, roll);
            frames(gap());
        }
        for (int f = 0; f < kFingers; ++f)
            if (down_[f]) {
                down_[f] = false;
                in.fingerUp(f, at_[f]);
            }
        frames(1);
    }

    // From wherever the fingers left the game, the player that follows the
    // hints must bring a cake to its end.
    void autoplay() {
        AutoPlayer p(1);
        addGlobalAutoplayRules(p);
        const double until = h_.world().time() + kAutoplaySeconds;
        while (!p.finished() && !p.stuck() && h_.world().time() < until) {
            p.beforeFrame(h_.world());
            frames(1);
        }
        EXPECT_TRUE(p.finished()) << where() << ": autoplay did not finish the cake: "
                                  << (p.stuck() ? p.stuckReason() : std::string("out of time"))
                                  << "\n  taking presses:" << pressableNow();
    }

    void checkFrames() const {
        EXPECT_LT(slowestMs_, kFrameLimitMs) << where() << ": a frame in " << slowestIn_ << " worked for "
                                             << slowestMs_ << " ms";
    }

private:
    void traceEvent(int e, int roll) {
        std::string fingers;
        for (int f = 0; f < kFingers; ++f)
            if (down_[f]) fingers += " " + std::to_string(f) + "@(" + std::to_string(int(at_[f].x)) + "," +
                                     std::to_string(int(at_[f].y)) + ")";
        std::fprintf(stderr, "  event %d roll %d t=%.2f %s down:%s\n", e, roll, h_.world().time(), h_.scene().c_str(),
                     fingers.c_str());
    }

    std::string pressableNow() {
        std::vector<cb::GameObject*> targets;
        if (h_.world().activeScene()) collectPressable(h_.world().activeScene()->root(), targets);
        collectPressable(h_.world().persistentRoot(), targets);
        std::string s;
        for (cb::GameObject* g : targets) s += " \"" + g->path() + "\"";
        return s.empty() ? " nothing" : s;
    }

    int heldCount() const {
        int n = 0;
        for (bool d : down_) n += d;
        return n;
    }
    int freeFinger() {
        std::vector<int> free;
        for (int f = 0; f < kFingers; ++f)
            if (!down_[f]) free.push_back(f);
        // Mostly the next finger a hand would use; sometimes any.
        return rng_.range(100) < 70 ? free.front() : free[static_cast<size_t>(rng_.range(static_cast<int>(free.size())))];
    }
    int heldFinger() {
        std::vector<int> held;
        for (int f = 0; f < kFingers; ++f)
            if (down_[f]) held.push_back(f);
        return held[static_cast<size_t>(rng_.range(static_cast<int>(held.size())))];
    }

    // Over something that takes presses more often than not, else anywhere
    // on the glass (and a little past its edges).
    cb::Vec2 somewhere() {
        cb::World& w = h_.world();
        if (rng_.range(100) < 60) {
            std::vector<cb::GameObject*> targets;
            if (w.activeScene()) collectPressable(w.activeScene()->root(), targets);
            collectPressable(w.persistentRoot(), targets);
            cb::Vec2 s;
            if (!targets.empty() && pointOn(*targets[static_cast<size_t>(rng_.range(static_cast<int>(targets.size())))],
                                            rng_, s))
                return s;
        }
        return {rng_.range(-20.f, static_cast<float>(w.screenWidth) + 20),
                rng_.range(-20.f, static_cast<float>(w.screenHeight) + 20)};
    }

    // Frames until the next event: often none (several events in one frame),
    // mostly a few, now and then a long hold or a pause.
    int gap() {
        const int r = rng_.range(100);
        if (r < 35) return 0;
        if (r < 75) return 1 + rng_.range(3);
        if (r < 95) return 4 + rng_.range(20);
        return 24 + rng_.range(120);
    }

    static double workedMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            const double t0 = workedMs();
            h_.runFrames(1);
            const double ms = workedMs() - t0;
            if (ms > slowestMs_) {
                slowestMs_ = ms;
                slowestIn_ = h_.scene();
            }
        }
    }

    int index_;
    std::string scene_;
    cb::Random rng_;
    cb::LocalAds ads_{game::config::localAds()};
    cb::LocalReviewPrompt review_{game::config::reviewPrompt()};
    Harness h_;
    bool trace_ = std::getenv("CB_RANDOM_TRACE") != nullptr;
    bool down_[kFingers] = {};
    cb::Vec2 at_[kFingers] = {};
    double slowestMs_ = 0;
    std::string slowestIn_;
};

class RandomInput : public ::testing::TestWithParam<int> {};

TEST_P(RandomInput, EveryStateLeftCanStillFinishTheCake) {
    const std::vector<std::string> scenes = sceneList();
    ASSERT_FALSE(scenes.empty());
    const char* only = std::getenv("CB_RANDOM_SESSION");
    const int per = kSessions / kShards;
    for (int i = GetParam() * per; i < (GetParam() + 1) * per; ++i) {
        if (only && std::atoi(only) != i) continue;
        const std::string& scene = scenes[static_cast<size_t>(i) % scenes.size()];
        const Screen& screen = kScreens[(static_cast<size_t>(i) / scenes.size()) % std::size(kScreens)];
        std::fprintf(stderr, "random input: session %d from %s at %dx%d\n", i, scene.c_str(), screen.w, screen.h);
        Session s(i, scene, screen);
        ASSERT_TRUE(s.arrive()) << s.where() << ": the scene did not open";
        s.fingers();
        s.autoplay();
        s.checkFrames();
        if (::testing::Test::HasFailure() && !std::getenv("CB_RANDOM_ALL")) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomInput, ::testing::Range(0, kShards));

}  // namespace

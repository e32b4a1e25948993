#pragma once
// Drives a real scene in simulated time, the way the game runs it:
//
//   Harness h("BatterMake");          // loads assets/scenes/BatterMake.json
//   h.runFor(1);                      // one second at 60 frames a second
//   h.tap("MakeProcess/Egg");         // press and release through pointer routing
//   EXPECT_TRUE(h.runUntil([&] { return h.find("Bowl/Egg")->activeSelf(); }, 5));
//
// `Harness h;` opens an empty scene, `Harness::fromJson(text)` a fixture
// written in the scene format. Each harness has its own World with recording
// service doubles over an in-memory store, and captures every log line from
// Debug up. Lookups that miss (find, get, tap) fail the test where they were
// called and stop it, so a test never runs on with a null object.
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/services/RecordingServices.h"

namespace cb::test {

struct HarnessOptions {
    std::string assetDir;  // empty: the build's assets
    int screenWidth = 1920, screenHeight = 1080;
    /// As the program sets them (World::Options); 0 in most tests.
    float narrowestAspect = 0, bannerShare = 0;
    /// The component types its scenes may name (a fixture's own); null: those
    /// of the program under test. Must outlive the harness.
    const Registry* registry = nullptr;
    /// Runs on the new World before its scene is loaded or built: state a
    /// scene reads as it wakes (what an earlier scene would have handed over).
    std::function<void(World&)> beforeLoad;
    /// The sound system (a recording one); null: silent. Must outlive the harness.
    AudioSystem* audio = nullptr;
};

/// Run by every harness before its World is made: registers what its scene
/// files may name into `types` and sets the services as the program under
/// test does. Engine tests link the engine's version, game tests the game's.
void prepareHarness(TestServices& services, Registry& types);

/// Thrown after a harness lookup has failed the test, to end it there.
struct HarnessStop : std::runtime_error {
    HarnessStop() : std::runtime_error("test stopped by the harness (see the failure above)") {}
};

class Harness {
public:
    using Where = std::source_location;

    /// An empty scene ("Empty").
    explicit Harness(HarnessOptions opts = {});
    /// Loads the scene file NAME; fails the test with its load errors when it does not load.
    explicit Harness(const std::string& scene, HarnessOptions opts = {}, Where at = Where::current());
    /// A fixture scene from scene-format text, opened as scene `name`.
    static Harness fromJson(std::string_view text, HarnessOptions opts = {}, std::string name = "Fixture",
                            Where at = Where::current());
    ~Harness() = default;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return world_; }
    TestServices& services() { return services_; }
    log::Capture& log() { return log_; }
    std::string scene() const { return world_.activeSceneName(); }

    // Time ---------------------------------------------------------------------
    void setFps(int fps) { fps_ = fps > 0 ? fps : 60; }
    int fps() const { return fps_; }
    /// Frames of 1/fps s until `seconds` of frame time have passed (rounded to whole frames).
    void runFor(double seconds);
    void runFrames(int n);
    /// Runs frames until pred() holds (checked before each frame); false when
    /// maxSeconds of frame time pass first.
    bool runUntil(const std::function<bool()>& pred, double maxSeconds);

    // Lookup -------------------------------------------------------------------
    /// Object by path in the active scene, then among objects kept across loads.
    GameObject* find(std::string_view path, Where at = Where::current());
    /// True when the path names an object (no failure when not).
    bool exists(std::string_view path) const { return world_.find(path) != nullptr; }
    template <class T>
    T* get(std::string_view path, Where at = Where::current()) {
        GameObject* g = find(path, at);
        if (T* c = g->GetComponent<T>()) return c;
        stop(at, "\"" + std::string(path) + "\" has no component " + typeLabel(typeid(T)));
    }

    // Pointer ------------------------------------------------------------------
    // Every action queues finger events and runs one frame, so presses go
    // through the engine's routing: a covered or disabled collider gets nothing.
    // Positions are world units, turned into screen pixels by the main camera
    // (a scene without one gets a default camera at the first pointer action).

    /// Press and release (two frames) at the centre of the object's collider, or of its UI rect.
    void tap(std::string_view path, Where at = Where::current());
    /// Press at the object's centre and keep holding.
    void press(std::string_view path, Where at = Where::current());
    /// Release the finger where it is.
    void release(int finger = 0);
    void pressAt(Vec2 world, int finger = 0);
    /// Moves a held finger to `world` in `steps` frames along a straight line.
    void dragTo(Vec2 world, int finger = 0, int steps = 1);
    void releaseAt(Vec2 world, int finger = 0);
    /// Where the harness put the finger last, in world units.
    Vec2 fingerAt(int finger = 0) const;

    /// The world point a tap on this object aims at.
    Vec2 centreOf(std::string_view path, Where at = Where::current());
    Vec2 toScreen(Vec2 world);

private:
    struct JsonTag {};
    Harness(JsonTag, std::string_view text, HarnessOptions opts, std::string name, Where at);
    void ensureCamera();
    void frame();
    [[noreturn]] void stop(Where at, const std::string& message) const;
    std::string typeLabel(const std::type_info& t) const;

    // Debug lines are kept for the test's life, and the level is put back even
    // when a constructor stops the test.
    struct DebugLevel {
        LogLevel previous = log::level();
        DebugLevel() { log::setLevel(LogLevel::Debug); }
        ~DebugLevel() { log::setLevel(previous); }
        DebugLevel(const DebugLevel&) = delete;
        DebugLevel& operator=(const DebugLevel&) = delete;
    };
    DebugLevel level_;
    log::Capture log_;
    TestServices services_;
    Registry types_;
    World world_;
    int fps_ = 60;
    Vec2 fingers_[10] = {};
};

}  // namespace cb::test

using cb::test::Harness;

/*
 * Builds a World around recording services, opens a scene in it and steps it frame by frame while
 * a test looks objects up and moves fingers. Construction runs in a fixed order: services and
 * types are prepared, the World is made from them, the caller's hook runs, then the scene opens.
 * Pointer calls turn an object path into a world point, the main camera turns that into screen
 * pixels, and one frame follows each queued event. Failed loads and lookups meet in stop(), which
 * records the failure at the caller's line and throws.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cxxabi.h>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/internal/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/Registry.h"

namespace cb::test {

namespace {

// Runs inside the initialiser of world_, so services_ and types_ must stay declared before world_
// in the class. The World gets pointers to both, and that same order destroys them after it.
World::Options worldOptions(const HarnessOptions& o, TestServices& s, Registry& types) {
    prepareHarness(s, types);
    // The device double and the World are given the same size, so code asking either one sees the
    // same screen.
    s.device.width = o.screenWidth;
    s.device.height = o.screenHeight;
    World::Options w;
    w.assetDir = o.assetDir;
    w.services = &s.services;
    w.screenWidth = o.screenWidth;
    w.screenHeight = o.screenHeight;
    w.narrowestAspect = o.narrowestAspect;
    w.bannerShare = o.bannerShare;
    w.registry = o.registry ? o.registry : &types;
    w.audio = o.audio;
    return w;
}

void runBeforeLoad(const HarnessOptions& o, World& w) {
    // Calling an empty std::function would throw, so options without a hook are passed over.
    if (o.beforeLoad) o.beforeLoad(w);
}

std::string errorLines(const log::Capture& cap) {
    std::string s;
    // Each line brings its own leading newline, so the result can be appended straight to a
    // message and is empty when no errors were logged.
    for (auto& line : cap.texts(LogLevel::Error)) s += "\n  " + line;
    return s;
}

}  // namespace

Harness::Harness(HarnessOptions opts)
    : world_(worldOptions(opts, services_, types_)) {
    runBeforeLoad(opts, world_);
    world_.newEmptyScene("Empty");
}

Harness::Harness(const std::string& scene, HarnessOptions opts, Where at)
    : world_(worldOptions(opts, services_, types_)) {
    runBeforeLoad(opts, world_);
    // loadSceneNow reports only success or failure; the reasons come from the log, which log_ has
    // captured since before the World was made.
    if (!world_.loadSceneNow(scene)) stop(at, "scene \"" + scene + "\" did not load:" + errorLines(log_));
}

Harness::Harness(JsonTag, std::string_view text, HarnessOptions opts, std::string name, Where at)
    : world_(worldOptions(opts, services_, types_)) {
    runBeforeLoad(opts, world_);
    // Built apart and then moved in, as a scene load does: nothing wakes half made.
    Scene built(name);
    std::vector<LoadError> errors;
    // On failure stop() throws before a live scene is opened for the fixture.
    if (!world_.assets().buildSceneFromText(name + ".json", std::string(text), built, errors)) {
        std::string s;
        for (auto& e : errors) s += "\n  " + e.text();
        stop(at, "fixture \"" + name + "\" did not load:" + s);
    }
    Scene& live = world_.newEmptyScene(name);
    moveSceneContents(built, live);
    // Activation comes after the move, so objects that wake can find the whole fixture in place.
    world_.activate(live.root());
}

Harness Harness::fromJson(std::string_view text, HarnessOptions opts, std::string name, Where at) {
    // Harness cannot be copied, so this must return the temporary directly; a named local would
    // not compile.
    return Harness(JsonTag{}, text, std::move(opts), std::move(name), at);
}

void Harness::stop(Where at, const std::string& message) const {
    // ADD_FAILURE_AT only records the failure and carries on; the throw is what ends the test.
    // Thrown from a constructor, it still destroys the members already built, which restores the
    // log level.
    ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    throw HarnessStop();
}

std::string Harness::typeLabel(const std::type_info& t) const {
    if (const TypeInfo* info = world_.registry().find(std::type_index(t))) return info->name;
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : t.name();
}

// Time -------------------------------------------------------------------------

void Harness::frame() { world_.frame(1.0 / fps_); }

void Harness::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Rounds to the nearest frame: at 60 fps, 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is none.
void Harness::runFor(double seconds) { runFrames(static_cast<int>(std::llround(seconds * fps_))); }

bool Harness::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    const long long frames = std::llround(maxSeconds * fps_);
    for (long long i = 0; i < frames; ++i) {
        if (pred()) return true;
        frame();
    }
    // One last check after the final frame, so a condition met by that frame counts. With
    // maxSeconds 0 no frame runs and pred is asked once.
    return pred();
}

// Lookup -----------------------------------------------------------------------

GameObject* Harness::find(std::string_view path, Where at) {
    if (GameObject* g = world_.find(path)) return g;
    // Say how far the path got and what was there instead.
    std::string msg = "no object \"" + std::string(path) + "\" in scene \"" + scene() + "\"";
    // This walk only builds the message and covers the active scene alone. For "Bowl/Egg" it looks
    // for "Bowl" under the root, then "Egg" under that, and lists the children where a part is
    // missing, at most 30.
    const GameObject* cur = world_.activeScene() ? &world_.activeScene()->root() : nullptr;
    std::string reached;
    size_t start = 0;
    while (cur) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        const GameObject* next = cur->findChild(part);
        if (!next) {
            msg += "; " + (reached.empty() ? std::string("the scene") : "\"" + reached + "\"") + " has ";
            if (cur->childCount() == 0) msg += "no children";
            else {
                msg += "children:";
                for (int i = 0; i < cur->childCount() && i < 30; ++i) msg += " \"" + cur->child(i)->name() + "\"";
            }
            break;
        }
        reached = next->path();
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    stop(at, msg);
}

// Pointer ----------------------------------------------------------------------

void Harness::ensureCamera() {
    // An existing main camera is kept, so the scene's own view decides the mapping. Otherwise a
    // scene must be active to hold the new one.
    if (world_.mainCamera()) return;
    GameObject* cam = world_.activeScene()->root().createChild("HarnessCamera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
}

Vec2 Harness::toScreen(Vec2 w) {
    ensureCamera();
    return world_.mainCamera()->worldToScreen(Vec3(w, 0));
}

namespace {
// Screen point at the middle of the object's pressable shape; false when it has none.
bool centreOnScreen(GameObject& g, Vec2& out) {
    // Colliders are tried before graphics, and the first one found wins, enabled or not. The
    // camera is used unchecked, so ensureCamera() must have run.
    for (auto& c : g.components()) {
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
            Vec2 local = col->offset;
            if (auto* poly = dynamic_cast<PolygonCollider2D*>(col); poly && !poly->points.empty()) {
                Vec2 sum;
                for (Vec2 p : poly->points) sum += p;
                // The aim is the mean of the vertices plus the offset: corners (0,0), (2,0),
                // (2,2), (0,2) with offset (1,0) give (2,1).
                local = local + sum / static_cast<float>(poly->points.size());
            }
            const Vec3 w = g.transform().transformPoint(Vec3(local, 0));
            out = col->world().mainCamera()->worldToScreen(w);
            return true;
        }
    }
    for (auto& c : g.components()) {
        if (dynamic_cast<Graphic*>(c.get())) {
            if (auto* rt = g.GetComponent<RectTransform>()) {
                Vec2 corners[4];
                rt->screenCorners(corners);
                out = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.0f;
                return true;
            }
        }
    }
    return false;
}
}  // namespace

Vec2 Harness::centreOf(std::string_view path, Where at) {
    GameObject* g = find(path, at);
    ensureCamera();
    Vec2 screen;
    if (!centreOnScreen(*g, screen))
        stop(at, "\"" + std::string(path) + "\" has no collider or UI graphic to press");
    // Goes back to world units because pressAt() and releaseAt() take those and project them
    // again.
    return world_.mainCamera()->screenToWorld(screen).xy();
}

void Harness::press(std::string_view path, Where at) { pressAt(centreOf(path, at)); }

void Harness::tap(std::string_view path, Where at) {
    // The point is taken once, so the release lands where the press did even if the object moves
    // in between.
    const Vec2 p = centreOf(path, at);
    pressAt(p);
    releaseAt(p);
}

namespace {
// Numbers outside 0 to 9 share slot 0 for the remembered position; the input system still gets the
// number as passed.
int slot(int finger) { return finger >= 0 && finger < 10 ? finger : 0; }
}  // namespace

void Harness::pressAt(Vec2 w, int finger) {
    fingers_[slot(finger)] = w;
    world_.input().fingerDown(finger, toScreen(w));
    frame();
}

void Harness::dragTo(Vec2 w, int finger, int steps) {
    const Vec2 from = fingers_[slot(finger)];
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // From (0,0) to (4,0) in 4 steps the finger visits x = 1, 2, 3 and 4: the start is not
        // sent again and the last move lands on the target.
        const Vec2 p = lerp(from, w, static_cast<float>(i) / static_cast<float>(steps));
        world_.input().fingerMove(finger, toScreen(p));
        frame();
    }
    fingers_[slot(finger)] = w;
}

void Harness::releaseAt(Vec2 w, int finger) {
    fingers_[slot(finger)] = w;
    world_.input().fingerUp(finger, toScreen(w));
    frame();
}

void Harness::release(int finger) { releaseAt(fingers_[slot(finger)], finger); }

Vec2 Harness::fingerAt(int finger) const { return fingers_[slot(finger)]; }

}  // namespace cb::test

/*
 * Runs the game: it holds one active scene and one persistent scene, and drives the clock, input,
 * physics, scheduler, tweens and sound in a fixed order from frame(). Scene loads and destroys
 * asked for during a frame are queued and carried out near its end, when no component list is
 * being walked. Objects come alive through activate() and get their last callbacks from
 * sendDestroyMessages() before they are freed. The walks share a cached list of active components,
 * which is rebuilt after treeChanged() has marked it stale.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenManager.h"

namespace cb {

World::World() : World(Options{}) {}

World::World(Options opts)
    : random_(opts.seed), scheduler_(clock_), opts_(opts) {
    narrowestAspect_ = opts.narrowestAspect;
    bannerShare = opts.bannerShare;
    screenWidth = opts.screenWidth;
    screenHeight = opts.screenHeight;
    // Reads narrowestAspect_, so that must be set first. No listener can be registered yet, so
    // nobody is called.
    setWindowSize(opts.screenWidth, opts.screenHeight);
    tweens_ = std::make_unique<TweenManager>();
    input_ = std::make_unique<Input>();
    router_ = std::make_unique<PointerRouter>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    if (opts.audio) {
        audio_ = opts.audio;
    } else {
        ownedAudio_ = std::make_unique<SilentAudio>();
        audio_ = ownedAudio_.get();
    }
    if (opts.services) {
        services_ = opts.services;
    } else {
        ownedServices_ = std::make_unique<TestServices>();
        services_ = &ownedServices_->services;
    }
    assets_ = std::make_unique<Assets>(opts.assetDir, opts.registry);
    scene_ = std::make_unique<Scene>("", this);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", this);
}

// Both scenes are torn down while scheduler, tweens and physics still exist, because OnDisable and
// OnDestroy may use them and sendDestroyMessages() calls the scheduler. Physics goes after the
// scenes for the same reason.
World::~World() {
    teardown(*scene_);
    teardown(*persistentScene_);
    scheduler_.clear();
    tweens_->clear();
    scene_.reset();
    persistentScene_.reset();
    physics_.reset();
}

const Registry& World::registry() const { return assets_->types(); }

// Scenes ---------------------------------------------------------------------

void World::LoadScene(std::string name) {
    // The redirect comes first, so both the preparation and the load use the final name.
    // loadSceneNow() does not pass through it.
    if (redirectLoad) name = redirectLoad(name);
    // Its pictures decode ahead while this scene plays on; it opens once they
    // are in, so its first frame decodes none (a loading screen said so earlier).
    if (name != preparedScene_) prepareScene(name);
    // One request is held at a time: a second call before the load replaces the first and restarts
    // the wait.
    pendingLoad_ = std::move(name);
    loadRequested_ = true;
    loadWaits_ = 0;
}

// Cancels a waiting request and swaps scenes inside the call. On success the old scene's objects
// are freed before it returns, so their own callbacks should use LoadScene() instead.
bool World::loadSceneNow(const std::string& name) {
    loadRequested_ = false;
    return applySceneLoad(name);
}

// The new scene is built completely before the old one is touched, so a missing file or a failed
// build leaves the running scene as it was.
bool World::applySceneLoad(const std::string& name) {
    if (!assets_->hasScene(name)) {
        log::error("scene \"" + name + "\" has no file (" + assets_->scenePath(name) + ")");
        if (onSceneLoadFailed) onSceneLoadFailed(name);
        return false;
    }
    auto next = std::make_unique<Scene>(name, this);
    std::vector<LoadError> errors;
    if (!assets_->buildScene(name, *next, errors)) {
        for (auto& e : errors) log::error(e.text());
        if (onSceneLoadFailed) onSceneLoadFailed(name);
        return false;
    }
    // The old scene's tweens end with their targets; kept objects keep theirs.
    teardown(*scene_);
    scene_ = std::move(next);
    treeChanged();
    ++sceneLoads_;
    log::info("scene: " + name);
    // Objects the file marks to survive loads move to the persistent scene first.
    for (size_t i = 0; i < scene_->root().children().size();) {
        GameObject* top = scene_->root().children()[i].get();
        // A moved object leaves the list and the next one slides into its index, so i advances
        // only when nothing moved. With A, B, C and B kept, C is at index 1 after the move.
        if (top->keepOnLoad_) DontDestroyOnLoad(*top);
        else ++i;
    }
    activate(scene_->root());
    // Called on a copy, so listeners may register or remove others meanwhile; such changes count
    // from the next load.
    const auto listeners = sceneLoaded_;
    for (auto& [id, fn] : listeners) fn(name);
    return true;
}

// Replaces the active scene without a file and without calling the scene-loaded listeners. The
// persistent scene stays.
Scene& World::newEmptyScene(std::string name) {
    teardown(*scene_);
    scene_ = std::make_unique<Scene>(std::move(name), this);
    treeChanged();
    ++sceneLoads_;
    return *scene_;
}

std::string World::activeSceneName() const { return scene_ ? scene_->name() : std::string(); }

void World::DontDestroyOnLoad(GameObject& obj) {
    if (obj.scene() == persistentScene_.get()) return;
    const bool wasLive = isLiveScene(obj.scene()) && obj.activeInHierarchy();
    GameObject* top = &obj;
    while (top->parent() && top->parent()->parent()) top = top->parent();  // Only whole top-level objects move.
    // The world position is read before the move and set again after it, since the two roots need
    // not sit in the same place.
    const Vec3 wp = top->transform().position();
    // Ownership passes through this local, so the object is never freed on the way and pointers to
    // it stay valid.
    auto owned = top->parent()->detachChild(top);
    persistentScene_->root().attachChild(std::move(owned));
    top->transform().setPosition(wp);
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.keepOnLoad_ = true;
        for (auto& c : g.children()) mark(*c);
    };
    mark(*top);
    // Moving a not-yet-woken object (from a scene being built) into the live
    // persistent scene wakes it like any other object of a loaded scene.
    if (!wasLive && top->activeInHierarchy()) activate(*top);
}

// Both listener lists draw ids from the same counter, but each remove function searches only its
// own list.
int World::onSceneLoaded(std::function<void(const std::string&)> fn) {
    sceneLoaded_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void World::removeSceneLoaded(int id) {
    std::erase_if(sceneLoaded_, [id](auto& l) { return l.first == id; });
}

// Fits the game view into the window. When the window is narrower than narrowestAspect_, the view
// keeps the full width, loses height and is centred. With an aspect of 0.5, a 400x1000 window
// gives a 400x800 view at y 100.
void World::setWindowSize(int w, int h) {
    if (w < 1 || h < 1) return;
    windowW_ = w;
    windowH_ = h;
    int sw = w, sh = h;
    if (narrowestAspect_ > 0 && static_cast<float>(w) < narrowestAspect_ * static_cast<float>(h))
        sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / narrowestAspect_)));
    screenX_ = (w - sw) / 2;
    screenY_ = (h - sh) / 2;
    // The offsets are already updated here, but listeners hear only of a changed view size. Going
    // from 400x1000 to 400x1200 at aspect 0.5 moves the view to y 200 and calls nobody.
    if (sw == screenWidth && sh == screenHeight) return;
    screenWidth = sw;
    screenHeight = sh;
    // A copy: a listener may come or go while they are called.
    auto listeners = screenChanged_;
    // Each id is looked up again before its call, so a listener removed by an earlier one is
    // skipped.
    for (auto& [id, fn] : listeners)
        if (std::any_of(screenChanged_.begin(), screenChanged_.end(), [id = id](auto& l) { return l.first == id; })) fn();
}

int World::onScreenChanged(std::function<void()> fn) {
    screenChanged_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void World::removeScreenChanged(int id) {
    std::erase_if(screenChanged_, [id](auto& l) { return l.first == id; });
}

// The active scene is searched first and hides a persistent object with the same path.
GameObject* World::find(std::string_view path) const {
    if (scene_)
        if (GameObject* g = scene_->find(path)) return g;
    return persistentScene_->find(path);
}

// A main camera of the active scene wins. Failing that, the main camera enabled earliest among the
// others is used, and null means there is none.
Camera* World::mainCamera() const {
    Camera* kept = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isMain) continue;
        if (c->gameObject().scene() == scene_.get()) return c;
        if (!kept) kept = c;
    }
    return kept;
}

void World::cameraEnabled(Camera& cam) {
    if (std::find(cameras_.begin(), cameras_.end(), &cam) == cameras_.end()) cameras_.push_back(&cam);
}

// The list holds plain pointers, so a camera has to leave it before it is freed.
void World::cameraDisabled(Camera& cam) { std::erase(cameras_, &cam); }

// Every object gets its messages while the whole tree still stands, so OnDestroy can reach its
// neighbours; only then are the objects freed, last first. The root itself remains.
void World::teardown(Scene& scene) {
    treeChanged();
    GameObject& root = scene.root();
    for (size_t i = 0; i < root.children().size(); ++i) sendDestroyMessages(*root.children()[i]);
    while (!root.children_.empty()) root.children_.pop_back();
}

// Life cycle -----------------------------------------------------------------

void World::activate(GameObject& obj) {
    // The reference turns empty if a callback frees the object, which is why it is tested after
    // each one before obj is used again.
    Ref<GameObject> keep(&obj);
    // Counting by index with a fresh size survives an Awake that adds components, and reaches
    // those too.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            // Set before the call, so a nested activation doesn't run Awake twice. Awake runs once
            // in a component's life, OnEnable once per activation.
            c->awoken_ = true;
            c->Awake();
        }
        if (!keep || !obj.activeInHierarchy()) return;  // Awake may switch its own object off
        if (c->enabled_ && !c->onEnableCalled_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
        if (!keep || !obj.activeInHierarchy()) return;
    }
    // A child's Awake may move it (or a sibling) elsewhere; walk a snapshot and
    // wake only those still ours.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(obj.children_.size());
    for (auto& ch : obj.children_) kids.emplace_back(ch.get());
    for (auto& ref : kids) {
        GameObject* ch = ref.get();
        if (ch && ch->parent_ == &obj && ch->activeSelf_ && !ch->destroyPending_) activate(*ch);
        if (!keep || !obj.activeInHierarchy()) return;
    }
}

// Sends OnDisable only where OnEnable was sent, and clears the flag first so a nested call can't
// repeat it. Children already switched off are passed over.
void World::deactivate(GameObject& obj) {
    Ref<GameObject> keep(&obj);
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            c->OnDisable();
        }
        if (!keep) return;
    }
    scheduler_.stopAllOn(obj);
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        GameObject* ch = obj.children_[i].get();
        if (ch->activeSelf_) deactivate(*ch);
        if (!keep) return;
    }
}

// Does for a single component what activate() does for a tree. The enabled and active tests come
// after Awake, which may change either.
void World::wake(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.onEnableCalled_ && c.owner_ && c.owner_->activeInHierarchy()) {
        c.onEnableCalled_ = true;
        c.OnEnable();
    }
}

// Only queues the object; flushDestroys() frees it. Without a delay it is marked at once, so
// activate() passes it over as a child. A delay of 0.5 asked for at time 10 falls due at 10.5, and
// a negative one counts as 0.
void World::destroyLater(GameObject* obj, double delay) {
    if (!obj || !obj->alive()) return;
    if (delay <= 0) obj->destroyPending_ = true;
    destroys_.push_back({Ref<GameObject>(obj), clock_.time() + std::max(0.0, delay)});
}

void World::destroyComponent(Component* c) {
    if (!c || c->removed_) return;
    // The mark takes effect at once, keeping the component out of new frame lists and out of the
    // queue a second time; the memory lives on until flushDestroys().
    c->removed_ = true;
    treeChanged();
    componentDestroys_.push_back(Ref<Component>(c));
}

void World::sendDestroyMessages(Component& c) {
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    // A component that never woke gets no OnDestroy. The scheduler is cleared last, so work
    // started inside these callbacks is stopped as well.
    if (c.awoken_) c.OnDestroy();
    scheduler_.stopAll(c);
    scheduler_.cancelInvoke(c, {});
}

// Children go before their parent's components, so a parent's OnDestroy runs after those of its
// whole subtree.
void World::sendDestroyMessages(GameObject& obj) {
    for (size_t i = 0; i < obj.children_.size(); ++i) sendDestroyMessages(*obj.children_[i]);
    for (size_t i = 0; i < obj.components_.size(); ++i) sendDestroyMessages(*obj.components_[i]);
}

void World::destroyNow(GameObject* obj) {
    if (!obj->parent()) return;  // a scene root is never destroyed this way
    sendDestroyMessages(*obj);
    obj->parent()->detachChild(obj);  // the returned owner frees it here
}

void World::flushDestroys() {
    if (!componentDestroys_.empty()) {
        // The queue is moved out first, because callbacks may queue more; those wait for the next
        // flush.
        auto list = std::move(componentDestroys_);
        componentDestroys_.clear();
        for (auto& ref : list) {
            Component* c = ref.get();
            if (!c) continue;
            sendDestroyMessages(*c);
            // The callbacks may have freed the component, so the reference is tested again before
            // c is used.
            if (!ref) continue;
            auto& comps = c->owner_->components_;
            std::erase_if(comps, [c](auto& p) { return p.get() == c; });
            treeChanged();
        }
    }
    if (destroys_.empty()) return;
    const double now = clock_.time();
    auto list = std::move(destroys_);
    destroys_.clear();
    for (auto& d : list) {
        GameObject* obj = d.obj.get();
        // The object may be gone already, for instance with a parent destroyed earlier in this
        // loop.
        if (!obj) continue;
        // The small slack absorbs rounding in the summed clock times. Entries not yet due go back
        // into the queue.
        if (d.due > now + 1e-9) {
            destroys_.push_back(std::move(d));
            continue;
        }
        destroyNow(obj);
    }
}

// Frame ----------------------------------------------------------------------

void World::collectActive(GameObject& obj, std::vector<Component*>& out) {
    // An inactive object cuts off its whole subtree. A parent's components come before those of
    // its children.
    if (!obj.activeSelf_) return;
    for (auto& c : obj.components_)
        if (c->enabled_ && !c->removed_) out.push_back(c.get());
    for (auto& ch : obj.children_) collectActive(*ch, out);
}

// Walking a tree of a quarter of a million objects four times a frame was
// most of the frame; the list changes only when the tree does.
void World::collectFrameList() {
    // Call this before a walk, never inside one, since it rewrites the vector being walked.
    if (frameListVersion_ == treeVersion_) return;
    frameList_.clear();
    collectActive(scene_->root(), frameList_);
    collectActive(persistentScene_->root(), frameList_);
    frameListVersion_ = treeVersion_;
    ++frameListWalks_;
}

bool World::isLiveScene(const Scene* s) const { return s && (s == scene_.get() || s == persistentScene_.get()); }

void World::runStarts() {
    collectFrameList();
    // Components added during these calls are not in the list; they wait a frame.
    for (Component* c : frameList_)
        if (!c->started_ && c->awoken_ && c->alive() && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
}

// Turns uneven frame times into whole steps and keeps the rest for later. If kFixedStep were 0.02,
// a dt of 0.05 would run two steps and carry 0.01 over.
void World::fixedSteps(double dt) {
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ >= kFixedStep - 1e-9) {
        fixedAccumulator_ -= kFixedStep;
        // Fetched anew for each step, since the previous step may have changed the tree.
        collectFrameList();
        for (Component* c : frameList_)
            if (c->started_ && c->alive() && c->isActiveAndEnabled()) c->FixedUpdate();
        // Physics steps after every FixedUpdate, so what they set acts in the same step.
        physics_->step(static_cast<float>(kFixedStep));
    }
}

// The numbered order matters: Start runs before Update, so a new component gets both in one frame,
// while its first FixedUpdate waits for a later frame because fixed steps come earlier.
void World::frame(double rawDt) {
    // Under a full-screen ad the game stands still, as a phone pauses it:
    // only the ad's own parts and the pointer (for its close control) run.
    const bool paused = services_->ads && services_->ads->coversGame();
    audio_->setPaused(paused);
    const double dt = clock_.advance(rawDt, paused);
    input_->beginFrame();                 // 1
    if (!paused) fixedSteps(dt);          // 2
    router_->update();                    // 3
    runStarts();                          // 4
    {                                     // 5
        collectFrameList();
        for (Component* c : frameList_)
            if (c->started_ && c->alive() && c->isActiveAndEnabled() && (!paused || c->updatesWhilePaused()))
                c->Update();
    }
    if (!paused) {
        scheduler_.update();                  // 6
        tweens_->update(static_cast<float>(dt));  // 7
    }
    {                                         // 8 (no time passes when paused; canvases still lay out)
        collectFrameList();
        for (Component* c : frameList_)
            if (c->alive() && c->isActiveAndEnabled()) c->AnimationUpdate(static_cast<float>(dt));
    }
    // Takes unscaled time, so slowing or speeding up the game clock does not affect it.
    audio_->update(clock_.unscaledDt());
    if (renderer_) renderer_->render(*this);  // 9
    // Freeing waits until the walks are over, because the frame list holds plain pointers.
    flushDestroys();                          // 10
    // A load waits for its pictures 60 frames at most; past that they decode on its first frame.
    const auto picturesIn = [&] { return !renderer_ || renderer_->picturesReady(pendingLoad_) || ++loadWaits_ > 60; };
    // The wait counter rises only once sceneReady agrees and the pictures are still missing. Sixty
    // such frames pass, and the 61st loads regardless.
    if (loadRequested_ && (!sceneReady || sceneReady(pendingLoad_)) && picturesIn()) {  // 11
        // Cleared before the load, so a LoadScene() call made while the new scene wakes stays
        // requested for the next frame.
        loadRequested_ = false;
        applySceneLoad(pendingLoad_);
    }
}

}  // namespace cb

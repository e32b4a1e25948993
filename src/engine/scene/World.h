#pragma once
// The running game: clock, scene, scheduler, tweens, input, physics, audio,
// services. One frame (frame()) runs, in this order:
//   1 input  2 fixed steps at 50 Hz (FixedUpdate, physics, contact messages)
//   3 pointer messages  4 Start  5 Update  6 routines and delayed calls
//   7 tweens  8 animators and particles  9 render  10 destroys  11 scene load
// Components reach it through Component::world(), from their object's scene;
// several Worlds may run side by side, each with its own scenes and state.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/LaterPicture.h"
#include "engine/core/Random.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Scene.h"

struct SDL_Surface;

namespace cb {

class World;
class Camera;
class TweenManager;
class Input;
class PointerRouter;
class Physics2D;
class AudioSystem;
class Assets;
class SceneLoader;
class Registry;
struct Services;
struct TestServices;

/// Draws a frame; the SDL and headless backends provide one.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void render(World& world) = 0;
    /// The world pictures under `root` alone, as the main camera shows them
    /// now, cut to where they cover the screen: a new RGBA surface on a clear
    /// background that the caller frees. Null when nothing of them shows or
    /// the renderer cannot draw off screen.
    virtual SDL_Surface* drawObjects(World& world, GameObject& root) {
        (void)world;
        (void)root;
        return nullptr;
    }
    /// The same picture, taken now and made later on any thread (the album's
    /// worker), so the frame that asks pays only for noting what is drawn.
    /// Empty where drawObjects would give null.
    virtual LaterPicture drawObjectsLater(World& world, GameObject& root) {
        return LaterPicture::of(drawObjects(world, root));
    }
    /// False while pictures of `scene`, asked for ahead, are still decoding.
    virtual bool picturesReady(const std::string& scene) const {
        (void)scene;
        return true;
    }
    /// Starts decoding these picture files ahead of their first draw (at
    /// their own size); a renderer that decodes nothing ahead ignores it.
    virtual void decodeAhead(const std::vector<std::string>& files) { (void)files; }
};

class World {
public:
    struct Options {
        std::string assetDir;      // empty: the build's assets
        Services* services = nullptr;  // null: recording doubles with an in-memory store
        AudioSystem* audio = nullptr;  // null: silent audio
        /// The component types its scene files may name; must outlive the World.
        /// Null: the engine's own types.
        const Registry* registry = nullptr;
        uint64_t seed = 12345;
        int screenWidth = 1920, screenHeight = 1080;
        /// A window narrower than this draws the game on a band of this shape
        /// across its middle; 0 uses the whole window whatever its shape.
        float narrowestAspect = 0;
        /// Share of the screen's height the ad banner covers along its bottom.
        float bannerShare = 0;
    };
    explicit World(Options opts);
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameClock& clock() { return clock_; }
    double time() const { return clock_.time(); }
    float deltaTime() const { return static_cast<float>(clock_.dt()); }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    PointerRouter& pointer() { return *router_; }
    Physics2D& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    Services& services() { return *services_; }
    Assets& assets() { return *assets_; }
    Random& random() { return random_; }
    /// The component types this world's scenes are built with.
    const Registry& registry() const;

    // Scenes -----------------------------------------------------------------
    /// Requests a load by name; it happens at the end of the frame.
    void LoadScene(std::string name);
    /// Asked before a requested load happens; false keeps the current scene
    /// running and asks again next frame (the browser fetches a scene's files
    /// while the child plays). Empty: every scene is ready.
    std::function<bool(const std::string&)> sceneReady;
    /// Sees every scene load request and may name another scene to open
    /// instead (the game's time to stop sends play to its rest). Unset: as asked.
    std::function<std::string(const std::string& requested)> redirectLoad;
    /// Loads at once (start-up and tests); false with a logged error when the
    /// scene file is missing or broken, leaving the current scene in place.
    bool loadSceneNow(const std::string& name);
    /// Replaces the current scene by an empty one (fixtures build into it).
    Scene& newEmptyScene(std::string name);
    Scene* activeScene() { return scene_.get(); }
    std::string activeSceneName() const;
    /// Objects that survive scene loads.
    GameObject& persistentRoot() { return persistentScene_->root(); }
    Scene& persistentScene() { return *persistentScene_; }
    void DontDestroyOnLoad(GameObject& obj);
    /// How many scenes were loaded or made so far (the renderer releases the
    /// old scene's pictures when this moves).
    uint64_t sceneLoads() const { return sceneLoads_; }
    /// Says which scene opens next (a loading screen knows), so its pictures
    /// can be decoded ahead while the current one shows.
    void prepareScene(std::string name) {
        preparedScene_ = std::move(name);
        ++prepares_;
    }
    const std::string& preparedScene() const { return preparedScene_; }
    uint64_t prepares() const { return prepares_; }
    /// Called after each scene load with the new scene's name.
    int onSceneLoaded(std::function<void(const std::string&)> fn);
    void removeSceneLoaded(int id);
    /// A scene whose load failed is replaced by this one (flow decides).
    std::function<void(const std::string& failedScene)> onSceneLoadFailed;

    /// The first main camera enabled on an active object of the active scene,
    /// else of the persistent objects; null when there is none.
    Camera* mainCamera() const;
    /// Kept by Camera's OnEnable and OnDisable.
    void cameraEnabled(Camera& cam);
    void cameraDisabled(Camera& cam);

    /// Paint masks woken in this world and not yet destroyed (kept by
    /// PaintMask's Awake and OnDestroy); drawing looks for masks only when there are some.
    int paintMaskCount() const { return paintMasks_; }
    void paintMaskWoke() { ++paintMasks_; }
    void paintMaskGone() { --paintMasks_; }

    /// State a game keeps for the whole run of this world, beside its scenes
    /// (what one scene hands the next): one T per World, value-initialised on
    /// first use, alive until the World goes (after its scenes' OnDestroy).
    template <class T>
    T& userData() {
        for (UserData& d : userData_)
            if (d.type == std::type_index(typeid(T))) return *static_cast<T*>(d.value.get());
        userData_.push_back(UserData{std::type_index(typeid(T)), Owned(new T{}, [](void* p) { delete static_cast<T*>(p); })});
        return *static_cast<T*>(userData_.back().value.get());
    }

    /// Calm motion: particle effects emit fewer and narrower, for a child who
    /// is overwhelmed by busy screens or where the system asks for less motion.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on) { reducedMotion_ = on; }

    /// Finds an object by path in the active scene, then among persistent objects.
    GameObject* find(std::string_view path) const;

    // Frame ------------------------------------------------------------------
    void frame(double rawDt);
    void setRenderer(FrameRenderer* r) { renderer_ = r; }
    FrameRenderer* renderer() const { return renderer_; }
    /// The renderer that draws pictures the game keeps (drawObjects), set for
    /// the whole run: renderer() is unset on headless frames nobody sees.
    void setSnapshotRenderer(FrameRenderer* r) { snapshotRenderer_ = r; }
    FrameRenderer* snapshotRenderer() const { return snapshotRenderer_; }
    int targetFrameRate = 60;
    static constexpr double kFixedStep = 0.02;

    // Life-cycle plumbing (used by GameObject/Component) -----------------------
    void activate(GameObject& obj);    // subtree became active in hierarchy
    void deactivate(GameObject& obj);  // subtree became inactive
    void wake(Component& c);           // Awake (+OnEnable) for a component added at run time
    void destroyLater(GameObject* obj, double delay);
    void destroyComponent(Component* c);
    /// Applies pending destroys now (step 10; tests may call it).
    void flushDestroys();
    /// The tree changed (an object added, moved, switched on or off, a
    /// component added, enabled or removed): the frame's list of components
    /// is gathered again before its next pass, and only then.
    void treeChanged() { ++treeVersion_; }
    /// How often the frame's list was gathered by walking the tree (for tests).
    uint64_t frameListWalks() const { return frameListWalks_; }

    // Screen -----------------------------------------------------------------
    /// The game's screen in pixels: the part of the window the game draws on
    /// and takes touches in (tests may set it directly).
    int screenWidth = 1920, screenHeight = 1080;
    /// Share of the screen's height the ad banner covers along its bottom.
    float bannerShare = 0;
    /// Share of the screen's height kept clear along its bottom (up to the
    /// banner's, as the scene's layout decides): the main camera frames its
    /// view above it, and what the world holds below that view shows there.
    float reservedBottom = 0;
    /// The height the main camera frames, in pixels: the screen above the strip.
    float viewHeight() const { return static_cast<float>(screenHeight) * (1 - reservedBottom); }
    /// The window is now w x h pixels. The game's screen is all of it, or on
    /// a window narrower than the narrowest shape (Options) a band of that
    /// shape across its middle. Listeners of onScreenChanged are called at
    /// once when the game's screen changes, so the scene is laid out anew
    /// before the next frame is drawn. Sizes below 1 pixel are ignored.
    void setWindowSize(int w, int h);
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    /// The game's screen's bottom-left corner in the window, in pixels.
    int screenLeft() const { return screenX_; }
    int screenBottom() const { return screenY_; }
    /// A window pixel (origin bottom-left) as a pixel of the game's screen.
    Vec2 windowToScreen(Vec2 p) const { return {p.x - static_cast<float>(screenX_), p.y - static_cast<float>(screenY_)}; }
    int onScreenChanged(std::function<void()> fn);
    void removeScreenChanged(int id);

    /// The active scene or the persistent one: objects there live through the frame's life cycle.
    bool isLiveScene(const Scene* s) const;

private:
    void collectActive(GameObject& obj, std::vector<Component*>& out);
    void runStarts();
    void fixedSteps(double dt);
    void destroyNow(GameObject* obj);
    /// OnDisable (when enabled) and OnDestroy (when woken); its routines and delayed calls end.
    void sendDestroyMessages(Component& c);
    void sendDestroyMessages(GameObject& obj);
    bool applySceneLoad(const std::string& name);
    void teardown(Scene& scene);
    void collectFrameList();

    GameClock clock_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PointerRouter> router_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AudioSystem> ownedAudio_;
    AudioSystem* audio_ = nullptr;
    std::unique_ptr<TestServices> ownedServices_;
    Services* services_ = nullptr;
    std::unique_ptr<Assets> assets_;
    FrameRenderer* renderer_ = nullptr;
    FrameRenderer* snapshotRenderer_ = nullptr;

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistentScene_;
    std::string pendingLoad_;
    std::string preparedScene_;
    uint64_t prepares_ = 0;
    uint64_t sceneLoads_ = 0;
    bool loadRequested_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
    std::vector<std::pair<int, std::function<void()>>> screenChanged_;
    float narrowestAspect_ = 0;
    int windowW_ = 1920, windowH_ = 1080, screenX_ = 0, screenY_ = 0;
    int nextListener_ = 1;

    struct PendingDestroy {
        Ref<GameObject> obj;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<Ref<Component>> componentDestroys_;
    std::vector<Camera*> cameras_;  // enabled, in the order they were enabled
    int paintMasks_ = 0;
    bool reducedMotion_ = false;
    int loadWaits_ = 0;  // frames a requested load has waited for its pictures
    std::vector<Component*> frameList_;  // reused each phase, no per-frame allocation
    uint64_t treeVersion_ = 0;
    uint64_t frameListVersion_ = ~uint64_t(0);  // the tree the list was gathered from
    uint64_t frameListWalks_ = 0;
    double fixedAccumulator_ = 0;
    Options opts_;
    // ~World takes its scenes down first, so their OnDestroy still finds this.
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct UserData {
        std::type_index type;
        Owned value;
    };
    std::vector<UserData> userData_;
};

}  // namespace cb

#include "app/Program.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/BrowserPage.h"
#include "app/DeviceServices.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/BrowserAssets.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/ImagePreload.h"
#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/local/LocalAds.h"
#include "engine/world/AssetCheck.h"
#include "game/GameComponents.h"
#include "game/GameConfig.h"
#include "game/assist/AssistMode.h"
#include "game/corner/PlayTime.h"
#include "game/flow/SceneFallback.h"
#include "game/settings/CalmPlay.h"
#include "game/settings/StoredSwitches.h"

namespace cb {

namespace {

std::string defaultDataDir() {
    std::string dir;
    if (char* p = SDL_GetPrefPath("CakeBake", "cakebake")) {
        dir = p;
        SDL_free(p);
    }
    return dir;
}

int checkAssetFolder(const std::string& assetDir) {
    const Registry types = makeComponentRegistry();
    Assets assets(assetDir, &types);
    const int problems = checkAssets(assets, std::cout);
    if (problems == 0) {
        std::cout << "assets: every scene and prefab loads (" << assets.sceneNames().size() << " scenes, "
                  << assets.prefabNames().size() << " prefabs)\n";
        return 0;
    }
    std::cout << "assets: " << problems << (problems == 1 ? " problem\n" : " problems\n");
    return 1;
}

}  // namespace

// SDL is started first and stopped last, after everything that used it.
struct Program::SdlSession {
    ~SdlSession() { SDL_Quit(); }
};

Program::Program() = default;
Program::~Program() = default;

bool Program::fail(const std::string& message, int code) {
    std::fprintf(stderr, "cakebake: %s\n", message.c_str());
    exitCode_ = code;
    return false;
}

bool Program::build(const AppOptions& options) {
    opt_ = options;
    if (!opt_.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt_.screenshotDir, ec);
        if (!std::filesystem::is_directory(opt_.screenshotDir, ec))
            return fail("--screenshot " + opt_.screenshotDir + ": cannot make that folder", kExitBadOption);
    }
    if (SDL_Init(0) != 0) return fail(std::string("SDL does not start: ") + SDL_GetError());
    sdl_ = std::make_unique<SdlSession>();

    const int w = opt_.screenW > 0 ? opt_.screenW : (opt_.headless ? 1920 : 1280);
    const int h = opt_.screenH > 0 ? opt_.screenH : (opt_.headless ? 1080 : 720);
    preloadFirstScene(h);

    // The progress store opens (and recovers a killed run's log) while the
    // window opens, and every type a scene file may name is registered; the
    // world, made after both, is the first to use either.
    dataDir_ = opt_.dataDir.empty() ? defaultDataDir() : opt_.dataDir;
    const auto openStore = [this] {
        store_ = dataDir_.empty() ? PrefsStore::inMemory() : PrefsStore::openInDataDir(dataDir_);
        types_ = std::make_unique<Registry>(makeComponentRegistry());
    };
#if defined(CB_NO_THREADS)
    openStore();
#else
    std::jthread storeOpening(openStore);
#endif
    if (!openScreen(w, h)) return false;
    installStopSignals();
    openSound();
#if !defined(CB_NO_THREADS)
    storeOpening.join();
#endif
    if (dataDir_.empty()) log::warning("no data folder: progress is kept for this run only");

    DeviceServices::Options so;
    so.assetDir = assetDir_;
    so.dataDir = dataDir_;
    so.onDevice = !opt_.headless;
    so.dpi = opt_.dpi;
    so.memoryMb = opt_.memoryMb;
    services_ = std::make_unique<DeviceServices>(*store_, so);
    makeWorld(w, h);
    if (!openFirstScene()) return false;
    makeLoop();
    return true;
}

// The first scene's pictures decode while the window opens, at about the
// size a scene's camera draws them (the renderer corrects it later).
void Program::preloadFirstScene(int screenHeight) {
    Assets probe(opt_.assetDir);
    assetDir_ = probe.dir();
    const Font* font = probe.font("Quicksand-Bold");
    fontFile_ = font ? font->file : std::string();
    if (!font) log::warning("the bundled font is missing from " + probe.dir() + "/fonts: texts will not show");
    if (opt_.headless && opt_.screenshotDir.empty() && opt_.drawEvery <= 0) return;  // nothing is drawn
    constexpr float kViewHeight = 10, kPictureUnit = 128;  // world units a camera shows; pixels per unit in the files
    const float perUnit = static_cast<float>(screenHeight) / kViewHeight / kPictureUnit;
    std::vector<PictureRequest> first;
    for (std::string& f : probe.spriteFilesOf(opt_.scene))
        first.push_back({std::move(f), 0, 0, std::min(1.0f, perUnit), perUnit});
    // The renderer takes it over once the screen is open.
    firstPictures_ = std::make_unique<ImagePreload>();
    firstPictures_->start(first);
}

bool Program::openScreen(int w, int h) {
    std::string error;
    if (opt_.headless) {
        backend_ = makeHeadlessBackend(w, h, fontFile_, error, std::move(firstPictures_));
        if (!backend_) return fail("cannot make the offscreen screen: " + error);
        return true;
    }
    bool noDisplay = false;
    backend_ = makeWindowBackend(game::config::kWindowTitle, w, h, fontFile_, game::config::kLaunchColor, error,
                                 noDisplay, std::move(firstPictures_));
    if (!backend_ && noDisplay)
        return fail("no display to open a window on (" + error +
                        "); play headless with --headless, or in a virtual display: xvfb-run ./play",
                    kExitNoDisplay);
    if (!backend_) return fail("cannot open the game window: " + error);
    return true;
}

void Program::openSound() {
    if (!opt_.headless) {
        std::string why;
        audio_ = MixerAudio::open(why);
        if (!audio_) log::warning("no sound device (" + why + "): playing silently");
    }
    if (!audio_) audio_ = std::make_unique<SilentAudio>();
}

void Program::makeWorld(int w, int h) {
    World::Options wo;
    wo.services = &services_->services();
    wo.audio = audio_.get();
    wo.seed = opt_.seed;
    wo.assetDir = opt_.assetDir;
    wo.screenWidth = w;
    wo.screenHeight = h;
    // A square or upright window shows the game at its narrowest shape, and
    // the banner's strip is kept clear of the scene's middle on every shape.
    wo.narrowestAspect = game::config::kNarrowestAspect;
    wo.bannerShare = LocalAds::bannerShare();
    wo.registry = types_.get();
    world_ = std::make_unique<World>(wo);
    World& world = *world_;
    services_->attach(world);
    // A broken picture or sound list shows a placeholder or stays silent; it never stops play.
    world.assets().setStandIns(true);
    installSceneFallback(world);
    game::applyStoredSound(world);  // a muted game stays silent from its first scene on
    game::applyCalmPlay(world);
    game::applyAssistMode(world);
    game::installPlayTime(world);
#if defined(__EMSCRIPTEN__)
    world.sceneReady = browserSceneReady;
#endif
    backend_->pumpEvents(world);  // the real window size before the first scene wakes
}

bool Program::openFirstScene() {
    World& world = *world_;
    const std::string& scene = opt_.scene;
    if (!world.assets().hasScene(scene)) {
        std::string known;
        for (const std::string& n : world.assets().sceneNames()) known += (known.empty() ? "" : ", ") + n;
        return fail("no scene \"" + scene + "\"" +
                        (known.empty() ? std::string(" (no scenes found)") : " (scenes: " + known + ")"),
                    kExitBadOption);
    }
    // A broken first scene goes where any broken scene goes, as its log line
    // says; only a start that cannot reach the main menu either stops.
    const std::string menu = kFallbackScene;
    if (!world.loadSceneNow(scene) && (scene == menu || !world.loadSceneNow(menu)))
        return fail("scene \"" + scene + "\" is broken" +
                    (scene == menu ? std::string() : " and so is \"" + menu + "\"") +
                    ": the game cannot start (see the errors above)");
    return true;
}

void Program::makeLoop() {
    LoopOptions lo;
    lo.seconds = opt_.seconds;
    lo.screenshotDir = opt_.screenshotDir;
    lo.every = opt_.every;
    lo.drawEvery = opt_.drawEvery;
    loop_ = std::make_unique<MainLoop>(*world_, *backend_, lo);
    // A store that could not save yet tries again between frames.
    loop_->beforeFrame.push_back([this](World&) { store_->pump(); });
    if (!opt_.autoplay) return;
    player_ = std::make_unique<AutoPlayer>(opt_.cakes, opt_.autoplayTapsOnly  ? AutoPlayer::Follow::Taps
                                                       : opt_.autoplayByHints ? AutoPlayer::Follow::Hints
                                                                              : AutoPlayer::Follow::Tables);
    addGlobalAutoplayRules(*player_);
    loop_->beforeFrame.push_back([this](World& w) {
        player_->beforeFrame(w);
        if (player_->finished()) {
            // Benchmarks read the game time to set the run's wall time against.
            char played[48];
            std::snprintf(played, sizeof played, "%.1f", w.clock().unscaledTime());
            log::info("autoplay: " + std::to_string(player_->cakesDone()) + " cakes finished in " + played +
                      " s of game time");
            loop_->requestExit(0);
        } else if (player_->stuck()) {
            log::error("autoplay stuck: " + player_->stuckReason());
            loop_->requestExit(kExitAutoplayStuck);
        }
    });
}

int Program::run() {
#if defined(__EMSCRIPTEN__)
    page_ = std::make_unique<BrowserPage>(*world_, *loop_, backend_->renderer(), [this](int code) { return finish(code); });
    page_->run();
#else
    return finish(loop_->run());
#endif
}

int Program::finish(int loopCode) {
    int code = loopCode;
    log::debug("frames: " + std::to_string(loop_->framesPresented()));
    if (player_ && !player_->finished() && stopSignal() != 0) {
        std::fprintf(stderr, "cakebake: stopped by signal %d after %d of %d cakes\n", stopSignal(),
                     player_->cakesDone(), opt_.cakes);
        code = 128 + stopSignal();
    }
    if (!store_->flush())
        std::fprintf(stderr, "cakebake: the progress of this run could not be saved (%s)\n",
                     store_->problem().empty() ? "no data folder" : store_->problem().c_str());
    return code;
}

int runApp(const std::vector<std::string>& args) {
#if defined(__GLIBC__)
    // Pictures are big blocks that come and go with their scenes. Served
    // straight from the system, a released one gives its memory back; glibc
    // would otherwise raise this threshold at the first free and keep later
    // pictures in a heap that only grows.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    AppOptions opt;
    std::string error;
    if (!parseOptions(args, opt, error)) {
        std::fprintf(stderr, "cakebake: %s\n(cakebake --help lists the options)\n", error.c_str());
        return kExitBadOption;
    }
    if (opt.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (LogLevel l; !opt.logLevel.empty() && log::parseLevel(opt.logLevel, l)) log::setLevel(l);
    if (opt.checkAssets) return checkAssetFolder(opt.assetDir);

    auto program = std::make_unique<Program>();
    if (!program->build(opt)) return program->exitCode();
#if defined(__EMSCRIPTEN__)
    // The page keeps the program as long as it shows: the browser calls its
    // frames from its own event loop once this call has unwound.
    return program.release()->run();
#else
    return program->run();
#endif
}

}  // namespace cb

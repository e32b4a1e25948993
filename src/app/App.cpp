#include "app/App.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/BrowserProbe.h"
#include "app/Options.h"
#include "engine/world/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Backend.h"
#include "engine/platform/BrowserAssets.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/LocalServices.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/ImagePreload.h"
#include "engine/scene/World.h"
#include "engine/services/FamilyAds.h"
#include "engine/services/FamilyReview.h"
#include "engine/services/GatedUrlOpener.h"
#include "engine/services/LinkGate.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalReviewPrompt.h"
#include "game/GameComponents.h"
#include "game/ProgressKeys.h"
#include "game/settings/GrownUpsGate.h"
#include "game/GameConfig.h"
#include "game/assist/AssistMode.h"
#include "game/corner/PlayTime.h"
#include "game/settings/CalmPlay.h"
#include "game/settings/StoredSwitches.h"
#include "game/flow/SceneFallback.h"

// In the browser runApp hands its loop to the page and returns into the
// page's event loop, which frees its stack frame: what the frames go on using
// is kept in statics there instead (runApp runs once per page).
#if defined(__EMSCRIPTEN__)
#define CB_KEPT_FOR_THE_PAGE static
#else
#define CB_KEPT_FOR_THE_PAGE
#endif

namespace cb {

namespace {

constexpr int kExitBadOption = 2;
constexpr int kExitNoDisplay = 3;
constexpr int kExitAutoplayStuck = 4;

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "cakebake: %s\n", message.c_str());
    return code;
}

std::string defaultDataDir() {
    std::string dir;
    if (char* p = SDL_GetPrefPath("CakeBake", "cakebake")) {
        dir = p;
        SDL_free(p);
    }
    return dir;
}

// What a child does with the test ads and the review dialog: close them.
void addGlobalAutoplayRules(AutoPlayer& p) {
    AutoPlayer::Rule close;
    close.when = "TestAds/Interstitial/Close";
    close.target = close.when;
    close.delay = 1.0f;
    p.addGlobalRule(close);
    AutoPlayer::Rule later;
    later.when = "ReviewPrompt/Dialog";
    later.target = "ReviewPrompt/Dialog/NotNow";
    p.addGlobalRule(later);
}

// The ad provider, in one place so a real one replaces it with one line.
std::unique_ptr<LocalAds> makeAds(const std::string& assetDir) {
    return std::make_unique<LocalAds>(game::config::localAds(assetDir));
}

}  // namespace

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
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (!opt.logLevel.empty()) {
        LogLevel l;
        log::parseLevel(opt.logLevel, l);
        log::setLevel(l);
    }
    // Every type a scene file may name; the World builds its scenes with these.
    CB_KEPT_FOR_THE_PAGE const Registry types = makeComponentRegistry();

    if (opt.checkAssets) {
        Assets assets(opt.assetDir, &types);
        const int problems = checkAssets(assets, std::cout);
        if (problems == 0) {
            std::cout << "assets: every scene and prefab loads (" << assets.sceneNames().size() << " scenes, "
                      << assets.prefabNames().size() << " prefabs)\n";
            return 0;
        }
        std::cout << "assets: " << problems << (problems == 1 ? " problem\n" : " problems\n");
        return 1;
    }

    if (!opt.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.screenshotDir, ec);
        if (!std::filesystem::is_directory(opt.screenshotDir, ec))
            return fail("--screenshot " + opt.screenshotDir + ": cannot make that folder", kExitBadOption);
    }

    if (SDL_Init(0) != 0) return fail(std::string("SDL does not start: ") + SDL_GetError());
    CB_KEPT_FOR_THE_PAGE struct SdlQuit {
        ~SdlQuit() {
            ImagePreload::shared().clear();
            SDL_Quit();
        }
    } sdlQuit;

    const int w = opt.screenW > 0 ? opt.screenW : (opt.headless ? 1920 : 1280);
    const int h = opt.screenH > 0 ? opt.screenH : (opt.headless ? 1080 : 720);

    // Everything the World uses is made before it and outlives it.
    Assets probe(opt.assetDir);
    const Font* font = probe.font("Quicksand-Bold");
    const std::string fontFile = font ? font->file : std::string();
    if (!font) log::warning("the bundled font is missing from " + probe.dir() + "/fonts: texts will not show");

    // The first scene's pictures decode while the window opens, at about the
    // size a scene's camera draws them (the renderer corrects it later).
    if (!opt.headless || !opt.screenshotDir.empty() || opt.drawEvery > 0) {
        constexpr float kViewHeight = 10, kPictureUnit = 128;  // world units a camera shows; pixels per unit in the files
        const float perUnit = static_cast<float>(h) / kViewHeight / kPictureUnit;
        std::vector<PictureRequest> first;
        for (std::string& f : probe.spriteFilesOf(opt.scene)) first.push_back({std::move(f), 0, 0, std::min(1.0f, perUnit), perUnit});
        ImagePreload::shared().start(first);
    }

    // The progress store opens (and recovers a killed run's log) while the
    // window opens; nothing reads it before the world is made.
    const std::string dataDir = opt.dataDir.empty() ? defaultDataDir() : opt.dataDir;
    CB_KEPT_FOR_THE_PAGE std::unique_ptr<PrefsStore> store;
    const auto openStore = [&] { store = dataDir.empty() ? PrefsStore::inMemory() : PrefsStore::openInDataDir(dataDir); };
#if defined(CB_NO_THREADS)
    openStore();
#else
    std::jthread storeOpening(openStore);
#endif

    CB_KEPT_FOR_THE_PAGE std::unique_ptr<Backend> backend;
    if (opt.headless) {
        backend = makeHeadlessBackend(w, h, fontFile, error);
        if (!backend) return fail("cannot make the offscreen screen: " + error);
    } else {
        bool noDisplay = false;
        backend = makeWindowBackend(game::config::kWindowTitle, w, h, fontFile, game::config::kLaunchColor, error,
                                    noDisplay);
        if (!backend && noDisplay)
            return fail("no display to open a window on (" + error +
                            "); play headless with --headless, or in a virtual display: xvfb-run ./play",
                        kExitNoDisplay);
        if (!backend) return fail("cannot open the game window: " + error);
    }
    installStopSignals();

    CB_KEPT_FOR_THE_PAGE std::unique_ptr<AudioSystem> audio;
    if (!opt.headless) {
        std::string why;
        audio = MixerAudio::open(why);
        if (!audio) log::warning("no sound device (" + why + "): playing silently");
    }
    if (!audio) audio = std::make_unique<SilentAudio>();

#if !defined(CB_NO_THREADS)
    storeOpening.join();
#endif
    if (dataDir.empty()) log::warning("no data folder: progress is kept for this run only");
    CB_KEPT_FOR_THE_PAGE LocalAnalytics analytics(*store);
    CB_KEPT_FOR_THE_PAGE std::unique_ptr<LocalAds> provider = makeAds(probe.dir());
    // Family rules stand between the game and whatever provider shows the ads;
    // their clock is the play time of the World made below.
    CB_KEPT_FOR_THE_PAGE World* playing = nullptr;
    CB_KEPT_FOR_THE_PAGE FamilyAds ads(*provider, FamilyAds::Rules{}, [&] { return playing ? playing->time() : 0.0; });
    CB_KEPT_FOR_THE_PAGE SdlVibration vibration(!opt.headless);
    CB_KEPT_FOR_THE_PAGE SdlUrlOpener deviceUrl(!opt.headless);
    // Nothing leaves the game before a grown-up passes the gate.
    CB_KEPT_FOR_THE_PAGE LinkGate linkGate;
    CB_KEPT_FOR_THE_PAGE GatedUrlOpener url(deviceUrl, linkGate);
    ads.guardLinksWith(&linkGate);
    // The rating dialog is for grown-ups: asked behind the gate, seldom.
    CB_KEPT_FOR_THE_PAGE LocalReviewPrompt reviewDialog(game::config::reviewPrompt());
    CB_KEPT_FOR_THE_PAGE FamilyReview review(reviewDialog, *store, ads, linkGate, FamilyReview::Rules{},
                                             [&] { return game::config::reviewEarned(*store); });
    CB_KEPT_FOR_THE_PAGE SdlDeviceInfo device(opt.dpi, opt.memoryMb, !opt.headless);
    CB_KEPT_FOR_THE_PAGE Services services;
    services.store = store.get();
    services.ads = &ads;
    services.analytics = &analytics;
    services.review = &review;
    services.vibration = &vibration;
    services.url = &url;
    services.device = &device;
    // The child's cakes stay beside the progress, on this device only.
    PictureAlbum::Options albumOptions;
    albumOptions.recordKey = game::keys::kAlbumNext;
    // A second game on this folder writes no pictures; the store keeps its reserve.
    albumOptions.mayWrite = [&] { return store->writable(); };
    albumOptions.leavesRoom = [&](uint64_t bytes) { return store->leavesReserve(bytes); };
    CB_KEPT_FOR_THE_PAGE PictureAlbum album(
        dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "MyCakes").string(), store.get(), albumOptions);
    services.album = &album;
    services.vibrationOffKey = game::keys::kVibrationPref;

    World::Options wo;
    wo.services = &services;
    wo.audio = audio.get();
    wo.seed = opt.seed;
    wo.assetDir = opt.assetDir;
    wo.screenWidth = w;
    wo.screenHeight = h;
    // A square or upright window shows the game at its narrowest shape, and
    // the banner's strip is kept clear of the scene's middle on every shape.
    wo.narrowestAspect = game::config::kNarrowestAspect;
    wo.bannerShare = LocalAds::bannerShare();
    wo.registry = &types;
    CB_KEPT_FOR_THE_PAGE World world(wo);
    playing = &world;
    linkGate.setShow([&](std::function<void()> pass) { GrownUpsGate::ask(world, std::move(pass)); });
    // A broken picture or sound list shows a placeholder or stays silent; it never stops play.
    world.assets().setStandIns(true);
    installSceneFallback(world);
    provider->attach(world);
    reviewDialog.attach(world);
    game::applyStoredSound(world);  // a muted game stays silent from its first scene on
    game::applyCalmPlay(world);
    game::applyAssistMode(world);
    game::installPlayTime(world);
#if defined(__EMSCRIPTEN__)
    world.sceneReady = browserSceneReady;
    probeWorld(world);
#endif
    device.attach(world);
    backend->pumpEvents(world);  // the real window size before the first scene wakes

    if (!world.assets().hasScene(opt.scene)) {
        std::string known;
        for (const std::string& n : world.assets().sceneNames()) known += (known.empty() ? "" : ", ") + n;
        return fail("no scene \"" + opt.scene + "\"" + (known.empty() ? std::string(" (no scenes found)") : " (scenes: " + known + ")"),
                    kExitBadOption);
    }
    // A broken first scene goes where any broken scene goes, as its log line
    // says; only a start that cannot reach the main menu either stops.
    const std::string menu = kFallbackScene;
    if (!world.loadSceneNow(opt.scene) && (opt.scene == menu || !world.loadSceneNow(menu)))
        return fail("scene \"" + opt.scene + "\" is broken" +
                    (opt.scene == menu ? std::string() : " and so is \"" + menu + "\"") +
                    ": the game cannot start (see the errors above)");

    LoopOptions lo;
    lo.seconds = opt.seconds;
    lo.screenshotDir = opt.screenshotDir;
    lo.every = opt.every;
    lo.drawEvery = opt.drawEvery;
    CB_KEPT_FOR_THE_PAGE MainLoop loop(world, *backend, lo);
    // A store that could not save yet tries again between frames.
    loop.beforeFrame.push_back([&](World&) { store->pump(); });
    CB_KEPT_FOR_THE_PAGE std::unique_ptr<AutoPlayer> player;
    if (opt.autoplay) {
        player = std::make_unique<AutoPlayer>(
            opt.cakes, opt.autoplayTapsOnly  ? AutoPlayer::Follow::Taps
                       : opt.autoplayByHints ? AutoPlayer::Follow::Hints
                                             : AutoPlayer::Follow::Tables);
        addGlobalAutoplayRules(*player);
        loop.beforeFrame.push_back([&](World& w) {
            player->beforeFrame(w);
            if (player->finished()) {
                // Benchmarks read the game time to set the run's wall time against.
                char played[48];
                std::snprintf(played, sizeof played, "%.1f", w.clock().unscaledTime());
                log::info("autoplay: " + std::to_string(player->cakesDone()) + " cakes finished in " + played +
                          " s of game time");
                loop.requestExit(0);
            } else if (player->stuck()) {
                log::error("autoplay stuck: " + player->stuckReason());
                loop.requestExit(kExitAutoplayStuck);
            }
        });
    }
#if defined(__EMSCRIPTEN__)
    runInBrowser(loop);
#endif
    int code = loop.run();
    log::debug("frames: " + std::to_string(loop.framesPresented()));
    if (player && !player->finished() && stopSignal() != 0) {
        std::fprintf(stderr, "cakebake: stopped by signal %d after %d of %d cakes\n", stopSignal(), player->cakesDone(),
                     opt.cakes);
        code = 128 + stopSignal();
    }
    if (!store->flush())
        std::fprintf(stderr, "cakebake: the progress of this run could not be saved (%s)\n",
                     store->problem().empty() ? "no data folder" : store->problem().c_str());
    return code;
}

}  // namespace cb

int runApp(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return cb::runApp(args);
}

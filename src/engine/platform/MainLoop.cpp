/*
 * Drives the world one frame at a time on either backend and saves screenshots along the way.
 * step() takes events, runs the hooks, decides whether this frame needs drawing, advances the
 * world, takes a due shot and presents; run() repeats it and then calls finish(). Shots follow the
 * world's unscaled clock, either at fixed intervals or once a scene has been shown long enough,
 * which the scene-loaded listener helps to time.
 */
#include "engine/platform/MainLoop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"

namespace cb {

MainLoop::MainLoop(World& world, Backend& backend, LoopOptions opts)
    : world_(world), backend_(backend), opts_(std::move(opts)) {
    // The first timed shot falls one interval in, not at time 0.
    nextEvery_ = opts_.every;
    listener_ = world_.onSceneLoaded([this](const std::string&) { sceneLoaded_ = true; });
}

// The listener captures this, so it must go before the loop does; the world has to outlive the
// loop.
MainLoop::~MainLoop() { world_.removeSceneLoaded(listener_); }

void MainLoop::requestExit(int code) {
    exit_ = true;
    exitCode_ = code;
}

void MainLoop::screenshot(const char* why) {
    SDL_Surface* s = backend_.renderer().readPixels();
    if (!s) {
        log::warning(std::string("screenshot failed: ") + SDL_GetError());
        return;
    }
    char name[64];
    // The number goes up even if saving fails. A first shot of scene "a/b" at 1.5 s is named
    // 0001_a_b_1.50s.png.
    std::snprintf(name, sizeof name, "%04d_", ++shots_);
    char time[32];
    std::snprintf(time, sizeof time, "_%.2fs.png", world_.clock().unscaledTime());
    std::string scene = world_.activeSceneName();
    if (scene.empty()) scene = "none";
    for (char& c : scene)
        if (c == '/' || c == '\\') c = '_';
    const std::string path = (std::filesystem::path(opts_.screenshotDir) / (name + scene + time)).string();
    if (IMG_SavePNG(s, path.c_str()) != 0) log::warning("screenshot " + path + " not written: " + IMG_GetError());
    else log::info(std::string("screenshot (") + why + "): " + path);
    SDL_FreeSurface(s);
}

bool MainLoop::shotDue(double dt) const {
    // Asked before the world advances, so it looks at the time the coming frame will reach. The
    // 1e-9 absorbs rounding in summed steps.
    const double t = world_.clock().unscaledTime() + dt;
    if (opts_.every > 0) return t + 1e-9 >= nextEvery_;
    // A load during the frame only makes this a frame drawn for nothing.
    return !sceneShot_ && sceneShown_ + dt + 1e-9 >= kSceneShotDelay;
}

int MainLoop::run() {
    while (step()) {
    }
    return finish();
}

bool MainLoop::step() {
    if (!started_) {
        started_ = true;
        world_.setRenderer(&backend_.renderer());
        world_.setSnapshotRenderer(&backend_.renderer());
        start_ = std::chrono::steady_clock::now();
    }
    if (exit_) return false;
    const bool shots = !opts_.screenshotDir.empty();
    if (!backend_.pumpEvents(world_)) return false;
    const double dt = backend_.nextFrameDt(world_);
    for (auto& hook : beforeFrame) hook(world_);
    // A hook may have called requestExit; the world then doesn't run another frame.
    if (exit_) return false;
    // Headless, nobody sees a frame that is not saved: draw only those.
    const double step = std::min(dt, GameClock::kMaxFrameDt);
    const bool paced = opts_.drawEvery > 0 && world_.clock().unscaledTime() + step + 1e-9 >= nextDraw_;
    const bool draw = !backend_.headless() || (shots && shotDue(step)) || paced;
    // A null renderer lets the game advance without drawing.
    world_.setRenderer(draw ? &backend_.renderer() : nullptr);
    world_.frame(dt);
    const double t = world_.clock().unscaledTime();
    // Skips all marks already passed, so a long frame draws once: with drawEvery 0.1, a mark at
    // 0.2 and t at 0.35, the next mark is 0.4.
    if (paced)
        while (nextDraw_ <= t + 1e-9) nextDraw_ += opts_.drawEvery;
    if (shots) {
        // The frame just drawn, before present leaves the back buffer undefined.
        if (opts_.every > 0) {
            if (t + 1e-9 >= nextEvery_) {
                screenshot("every");
                while (nextEvery_ <= t + 1e-9) nextEvery_ += opts_.every;
            }
        } else {
            // A load ends its frame, so the new scene is first drawn next frame.
            if (sceneLoaded_) {
                // The flag is cleared and the count restarts at 0; time is added from the next
                // frame on, the first to show the new scene.
                sceneLoaded_ = false;
                sceneShown_ = 0;
                sceneShot_ = false;
            } else {
                sceneShown_ += world_.clock().unscaledDt();
            }
            if (!sceneShot_ && sceneShown_ + 1e-9 >= kSceneShotDelay) {
                sceneShot_ = true;
                screenshot("scene");
            }
        }
    }
    backend_.present();
    if (frames_++ == 0) {
        firstPresentMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
        if (!backend_.launchFrameShown()) log::debug("first frame presented");
        log::debug("first scene frame presented");
    }
    // Checked after presenting, so a limit of 0 still runs one frame.
    if (opts_.seconds >= 0 && t + 1e-9 >= opts_.seconds) return false;
    if (stopRequested()) return false;
    backend_.pace(world_);
    return true;
}

int MainLoop::finish() {
    if (!opts_.screenshotDir.empty()) {
        // Draw the final state once more: the last frame is already presented.
        backend_.renderer().render(world_);
        screenshot("exit");
    }
    // The world must not keep pointers to a renderer that belongs to the backend.
    world_.setRenderer(nullptr);
    world_.setSnapshotRenderer(nullptr);
    return exitCode_;
}

}  // namespace cb

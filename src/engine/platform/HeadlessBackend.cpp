/*
 * Runs the game without a display: frames are drawn into a memory surface by SDL's software
 * renderer, and time advances by a fixed step instead of the wall clock. The stop-signal state
 * also lives here: the handler stores the signal number in one atomic, which pumpEvents reads
 * through stopRequested at the next frame.
 */
#include <SDL.h>

#include <atomic>
#include <csignal>

#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"

namespace cb {

namespace {

std::atomic<int> gStopSignal{0};
extern "C" void onStopSignal(int sig) { gStopSignal.store(sig); }

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(SDL_Surface* s, SDL_Renderer* r, const std::string& font, std::unique_ptr<ImagePreload> preload)
        : surface_(s), sdl_(r), renderer_(std::make_unique<SdlRenderer>(r, font, std::move(preload))) {}
    ~HeadlessBackend() override {
        // Order matters: the SdlRenderer uses sdl_, and sdl_ draws into surface_, so each goes
        // before what it depends on.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SdlRenderer& renderer() override { return *renderer_; }
    bool pumpEvents(World& world) override {
        world.setWindowSize(surface_->w, surface_->h);
        return !stopRequested();
    }
    // A rate of 50 gives steps of 0.02 s; zero or less counts as 1, which avoids a division by
    // zero.
    double nextFrameDt(World& world) override { return 1.0 / std::max(1, world.targetFrameRate); }
    void present() override { SDL_RenderPresent(sdl_); }
    void pace(World&) override {}
    bool headless() const override { return true; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace

void installStopSignals() {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool stopRequested() { return gStopSignal.load() != 0; }

int stopSignal() { return gStopSignal.load(); }

std::unique_ptr<Backend> makeHeadlessBackend(int w, int h, const std::string& fontFile, std::string& whyNot,
                                             std::unique_ptr<ImagePreload> preload) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        whyNot = SDL_GetError();
        // No backend exists yet to own the surface, so it is freed here.
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>(s, r, fontFile, std::move(preload));
}

}  // namespace cb

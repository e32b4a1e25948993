/*
 * Shows the game in an SDL window and feeds it mouse, touch and key input. Events are turned from
 * SDL's top-down coordinates into bottom-up output pixels, then mapped by the world to its screen;
 * the mouse acts as finger 0 and touches get ids from 1 up. nextFrameDt stamps the start of each
 * frame and pace waits from that stamp, so they must run in that order. The factory at the end
 * opens the window, falls back to software rendering if needed and paints the launch colour before
 * the backend exists.
 */
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/World.h"

namespace cb {

namespace {

#if defined(__linux__)
bool envSet(const char* name) {
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(name);
    return v && *v;
}
#endif

class WindowBackend : public Backend {
public:
    WindowBackend(SDL_Window* win, SDL_Renderer* r, const std::string& font, std::unique_ptr<ImagePreload> preload)
        : win_(win), sdl_(r), renderer_(std::make_unique<SdlRenderer>(r, font, std::move(preload))) {}
    ~WindowBackend() override {
        // The SdlRenderer goes before the SDL renderer it draws with, and that before its window.
        // Quitting video last balances the factory's SDL_InitSubSystem.
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(win_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlRenderer& renderer() override { return *renderer_; }
    bool headless() const override { return false; }
    bool launchFrameShown() const override { return true; }

    bool pumpEvents(World& world) override {
        // Sizes are refreshed first, since the pointer positions below are computed from them.
        updateSize(world);
        Input& in = world.input();
        SDL_Event e;
        bool keepGoing = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: keepGoing = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSize(world);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                        // A release we will never see: end the press here.
                        mouseDown_ = false;
                        in.fingerUp(0, lastMouse_);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // SDL also reports touches as mouse events; those are dropped here because the
                    // finger cases handle the same touch.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown_ = true;
                    lastMouse_ = world.windowToScreen(mousePos(e.button.x, e.button.y));
                    in.fingerDown(0, lastMouse_);
                    break;
                case SDL_MOUSEMOTION:
                    // The game sees only drags: movement with no button held is ignored.
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                    lastMouse_ = world.windowToScreen(mousePos(e.motion.x, e.motion.y));
                    in.fingerMove(0, lastMouse_);
                    break;
                case SDL_MOUSEBUTTONUP:
                    // Without mouseDown_ the press was already ended by a focus loss, and a second
                    // fingerUp would follow.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                    mouseDown_ = false;
                    lastMouse_ = world.windowToScreen(mousePos(e.button.x, e.button.y));
                    in.fingerUp(0, lastMouse_);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // The reverse case: touches SDL makes out of mouse input are already handled
                    // as finger 0.
                    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                    // SDL gives finger positions as 0 to 1 from the top left. On an output 1000
                    // pixels high, y 0.25 becomes 750 from the bottom.
                    const Vec2 p = world.windowToScreen({e.tfinger.x * outW_, (1.0f - e.tfinger.y) * outH_});
                    if (e.type == SDL_FINGERDOWN) {
                        // SDL's finger ids are mapped to small ones of our own; a new touch gets a
                        // fresh id, even when SDL reuses its id.
                        const int id = nextFinger_++;
                        fingers_[e.tfinger.fingerId] = id;
                        in.fingerDown(id, p);
                        break;
                    }
                    auto it = fingers_.find(e.tfinger.fingerId);
                    // A finger whose press was not seen has no id to move or lift.
                    if (it == fingers_.end()) break;
                    if (e.type == SDL_FINGERMOTION) {
                        in.fingerMove(it->second, p);
                    } else {
                        in.fingerUp(it->second, p);
                        fingers_.erase(it);
                    }
                    break;
                }
                case SDL_KEYDOWN:
                    // Holding a key counts as one press.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_SPACE) in.keyDown(Key::Space);
                    else if (e.key.keysym.sym == SDLK_ESCAPE) in.keyDown(Key::Escape);
                    else if (e.key.keysym.sym == SDLK_AC_BACK) in.keyDown(Key::Back);
                    break;
                default: break;
            }
        }
        return keepGoing;
    }

    double nextFrameDt(World& world) override {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Used for the first frame only, which has no earlier stamp to measure from.
        double dt = 1.0 / std::max(1, world.targetFrameRate);
        if (frameStart_) dt = static_cast<double>(now - frameStart_) / static_cast<double>(SDL_GetPerformanceFrequency());
        frameStart_ = now;
        return dt;
    }

    void present() override { SDL_RenderPresent(sdl_); }

    void pace(World& world) override {
#if defined(__EMSCRIPTEN__)
        return;  // the browser's animation frame paces the page
#endif
        const double period = 1.0 / std::max(1, world.targetFrameRate);
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (;;) {
            // Measured from the start of the frame, so time spent on events, game and drawing
            // counts towards the period. If that already used it up, there is no wait.
            const double left = period - static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / freq;
            if (left <= 0) return;
            // Sleeps to about a millisecond before the end: with 10.5 ms left it asks for 9 ms,
            // and the loop spins through the rest.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
            // the last millisecond is waited out here: SDL_Delay oversleeps
        }
    }

private:
    void updateSize(World& world) {
        // On a high-density display the output has more pixels than the window has units, so both
        // sizes are kept for mousePos. An empty output size is not passed on to the world.
        SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
        SDL_GetWindowSize(win_, &winW_, &winH_);
        // Laid out again here, before the frame that shows the new size is drawn.
        if (outW_ > 0 && outH_ > 0) world.setWindowSize(outW_, outH_);
    }
    Vec2 mousePos(int x, int y) const {
        // Mouse events come in window units. With an 800 x 600 window and a 1600 x 1200 output,
        // (10, 10) becomes (21, 1179): the half aims at the unit's centre, and y is flipped.
        const float sx = winW_ > 0 ? static_cast<float>(outW_) / winW_ : 1.0f;
        const float sy = winH_ > 0 ? static_cast<float>(outH_) / winH_ : 1.0f;
        return {(x + 0.5f) * sx, outH_ - (y + 0.5f) * sy};
    }

    // The window and SDL renderer are owned here and destroyed in the destructor.
    SDL_Window* win_;
    SDL_Renderer* sdl_;
    std::unique_ptr<SdlRenderer> renderer_;
    int outW_ = 0, outH_ = 0, winW_ = 0, winH_ = 0;
    bool mouseDown_ = false;
    Vec2 lastMouse_{};
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;  // 0 is the mouse
    // Performance counter at the last nextFrameDt; 0 until the first call.
    Uint64 frameStart_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int w, int h, const std::string& fontFile, Color launch,
                                           std::string& whyNot, bool& noDisplay,
                                           std::unique_ptr<ImagePreload> preload) {
    noDisplay = false;
#if defined(__linux__)
    // With none of these set there is no display to try, so the caller gets a plain reason before
    // SDL is started.
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) {
        noDisplay = true;
        whyNot = "DISPLAY is not set";
        return nullptr;
    }
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Failing to start video is reported as having no display; the later failures leave
        // noDisplay false.
        noDisplay = true;
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        whyNot = SDL_GetError();
        // Each failure from here on undoes the steps before it, as no backend exists yet to clean
        // up.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a working accelerated renderer, the game still runs on the software one, which is
    // not asked for vsync.
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        whyNot = SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Until the first scene is ready to draw, the window shows its colour
    // rather than whatever the screen held.
    const auto channel = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    SDL_SetRenderDrawColor(r, channel(launch.r), channel(launch.g), channel(launch.b), 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    log::debug("first frame presented");
    // The backend now owns the window, the renderer and the video subsystem. The frame presented
    // above is the one launchFrameShown reports.
    return std::make_unique<WindowBackend>(win, r, fontFile, std::move(preload));
}

}  // namespace cb

#include "engine/platform/LocalServices.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace cb {

SdlVibration::SdlVibration(bool useDevice) {
    if (!useDevice || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // Keeps the first device that can rumble, which also ends the loop; the ones tried before it
    // are closed again.
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
        else SDL_HapticClose(h);
    }
}

SdlVibration::~SdlVibration() {
    if (haptic_) SDL_HapticClose(haptic_);
}

void SdlVibration::vibrate(int ms) {
    if (ms <= 0) return;
    // Strength runs from 0 to 1. A failed rumble falls through to the next means, in the end the
    // log line.
    if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(ms)) == 0) return;
#if defined(__EMSCRIPTEN__)
    // Browsers without the Vibration API (Safari) just stay still.
    if (EM_ASM_INT({ return navigator.vibrate ? (navigator.vibrate($0), 1) : 0; }, ms)) return;
#endif
    log::debug("vibrate " + std::to_string(ms) + " ms");
}

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A page file: .html, plain path characters, no step up out of its folder.
bool pagePath(const std::string& path) {
    if (!endsWith(path, ".html") || path.find("..") != std::string::npos) return false;
    for (char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '+' || c == '%';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

bool openableAddress(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    if (startsWith(url, "https://") || startsWith(url, "http://") || startsWith(url, "mailto:")) return true;
    if (startsWith(url, "file:///")) return pagePath(url.substr(7));
    return !url.empty() && url[0] != '/' && pagePath(url);
}

bool SdlUrlOpener::open(const std::string& url) {
    if (!openableAddress(url)) {
        log::warning("not opening \"" + url + "\": only web and mail addresses and the game's own pages are opened");
        return false;
    }
    if (!launch_) {
        log::info("open url: " + url);
        return true;
    }
#if defined(__EMSCRIPTEN__)
    // A browser lets a page open a tab only while it handles the touch, and
    // the game answers a tap a frame later: WebKit (every iPad browser)
    // refuses. The page then goes there in its own tab; the progress is
    // saved as it changes, and Back comes back to the game.
    const int newTab = EM_ASM_INT({
        const url = UTF8ToString($0);
        if (window.open(url, "_blank")) return 1;
        location.assign(url);
        return 0;
    }, url.c_str());
    log::info("open url: " + url + (newTab ? " (a new tab)" : " (this tab: the browser opens no new one from here)"));
    return true;
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
}

SdlDeviceInfo::SdlDeviceInfo(float dpi, int memoryMb, bool hasDisplay) : dpi_(dpi), memoryMb_(memoryMb), display_(hasDisplay) {
    if (dpi_ <= 0) {
        float d = 0;
        // Display 0's diagonal dpi is used if it can be read and is above 0, otherwise 160.
        dpi_ = hasDisplay && SDL_GetDisplayDPI(0, &d, nullptr, nullptr) == 0 && d > 0 ? d : 160.0f;
    }
    if (memoryMb_ <= 0) memoryMb_ = SDL_GetSystemRAM();
}

int SdlDeviceInfo::screenWidth() const { return world_ ? world_->screenWidth : 0; }
int SdlDeviceInfo::screenHeight() const { return world_ ? world_->screenHeight : 0; }

void SdlDeviceInfo::setSleepTimeout(int timeout) {
    // Stored even without a display, so sleepTimeout() returns what was set.
    sleep_ = timeout;
    if (!display_) return;
    if (timeout == kNeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();  // a number of seconds is the system's own setting here
}

bool SdlDeviceInfo::prefersReducedMotion() const {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({
        return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
    }) != 0;
#else
    return false;
#endif
}

}  // namespace cb

#include "app/BrowserPage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Text.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

/// The page's question to the page object it was handed (Module.whereIs).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cb_where(cb::BrowserPage* page, const char* path) {
    return page ? page->where(path) : "";
}

/// The words an object shows (Module.textOf), for the tests that read them as a grown-up would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cb_text(cb::BrowserPage* page, const char* path) {
    return page ? page->text(path) : "";
}

namespace cb {

BrowserPage::BrowserPage(World& world, MainLoop& loop, SdlRenderer& renderer, std::function<int(int)> ended)
    : world_(world), loop_(loop), renderer_(renderer), ended_(std::move(ended)) {}

void BrowserPage::run() {
    EM_ASM({
        Module.whereIs = (path) => Module.ccall('cb_where', 'string', ['number', 'string'], [$0, path]);
        Module.textOf = (path) => Module.ccall('cb_text', 'string', ['number', 'string'], [$0, path]);
    }, this);
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(frame, this, 0, 1);
    __builtin_unreachable();
}

void BrowserPage::frame(void* arg) {
    auto& page = *static_cast<BrowserPage*>(arg);
    const double start = emscripten_get_now();
    // Pictures asked for ahead come in here, there being no worker thread:
    // from the page's worker, or decoded here without one; one a frame, more
    // while the frame's own work is under half a frame. The next scene opens
    // with its pictures in.
    constexpr double kDecodeWithinMs = 8;
    ImagePreload& preload = page.renderer_.preload();
    const auto takeInPictures = [&] {
        while (preload.decodeNext() && emscripten_get_now() - start < kDecodeWithinMs) {
        }
    };
    // The first scene is drawn once its pictures are in (for a few seconds at
    // most), so its first frame decodes none of them itself.
    constexpr double kFirstPicturesWithinMs = 3000;
    if (page.firstCall_ < 0) page.firstCall_ = start;
    if (!page.opened_ && preload.busy() && start - page.firstCall_ < kFirstPicturesWithinMs) {
        takeInPictures();
        return;
    }
    page.opened_ = true;
    const bool more = page.loop_.step();
    takeInPictures();
    // The benchmark's frame times: kept only when the page asks for them.
    EM_ASM({ if (Module.frameTimes) Module.frameTimes.push($0); }, emscripten_get_now() - start);
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = page.ended_(page.loop_.finish());
    log::info("game over, exit code " + std::to_string(code));
    // The page's tests and the shell wait for this.
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}

const char* BrowserPage::where(const char* path) {
    answer_[0] = '\0';
    World& w = world_;
    GameObject* g = w.find(path);
    if (!g || !g->activeInHierarchy() || w.screenWidth <= 0 || w.screenHeight <= 0) return answer_;
    Vec2 p;
    if (!AutoPlayer::centreOf(w, *g, p)) {
        const Camera* cam = w.mainCamera();
        if (!cam) return answer_;
        p = cam->worldToScreen(g->transform().transformPoint(Vec3(0, 0, 0)));
    }
    std::snprintf(answer_, sizeof answer_, "%.5f %.5f", p.x / static_cast<float>(w.screenWidth),
                  1.0f - p.y / static_cast<float>(w.screenHeight));
    return answer_;
}

const char* BrowserPage::text(const char* path) {
    GameObject* g = world_.find(path);
    const Text* t = g && g->activeInHierarchy() ? g->GetComponent<Text>() : nullptr;
    text_ = t ? t->text : std::string();
    return text_.c_str();
}

}  // namespace cb
#endif

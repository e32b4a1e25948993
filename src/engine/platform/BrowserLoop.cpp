#include "engine/platform/BrowserLoop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/ImagePreload.h"

namespace cb {

namespace {

void frame(void* arg) {
    auto* loop = static_cast<MainLoop*>(arg);
    const double start = emscripten_get_now();
    const bool more = loop->step();
    // The benchmark's frame times: kept only when the page asks for them.
    // Pictures asked for ahead decode here, there being no worker thread:
    // one a frame, more while the frame's own work is under half a frame.
    // The next scene opens with its pictures in.
    constexpr double kDecodeWithinMs = 8;
    while (ImagePreload::shared().decodeNext() && emscripten_get_now() - start < kDecodeWithinMs) {
    }
    EM_ASM({ if (Module.frameTimes) Module.frameTimes.push($0); }, emscripten_get_now() - start);
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = loop->finish();
    log::info("game over, exit code " + std::to_string(code));
    // The page's tests and the shell wait for this.
    EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}

}  // namespace

void runInBrowser(MainLoop& loop) {
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(frame, &loop, 0, 1);
    __builtin_unreachable();
}

}  // namespace cb
#endif

#pragma once
// In the browser the page owns the loop: it calls one frame per animation
// frame, and nothing may block in between.
namespace cb {

class MainLoop;

#if defined(__EMSCRIPTEN__)
/// Hands the loop to the browser and does not return to the caller, whose
/// locals stay alive for the frames to use. When the loop ends, its exit code
/// is logged and the page stops calling it.
[[noreturn]] void runInBrowser(MainLoop& loop);
#endif

}  // namespace cb

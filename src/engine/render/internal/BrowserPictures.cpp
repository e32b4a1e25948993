/*
 * Passes picture jobs to a JavaScript object on the page and copies the finished pixels into SDL
 * surfaces. A job goes from start, which gives a ticket, through state to either take or drop.
 * Check available first, since those four use the page object unchecked; builds without Emscripten
 * get stubs.
 */
#include "engine/render/internal/BrowserPictures.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace cb::browserPictures {

#if defined(__EMSCRIPTEN__)

bool available() {
    return EM_ASM_INT({ return Module.cakeBake && Module.cakeBake.pictures && Module.cakeBake.pictures.available() ? 1 : 0; }) != 0;
}

namespace {
// The worker makes canvas pixels (red first in memory); these formats keep
// them as they are or with red and blue swapped.
bool swapFor(uint32_t format, bool& swap) {
    // WebAssembly is little-endian, so ABGR8888 has red in its first byte and needs no swap. Other
    // formats are refused, and start then returns 0.
    switch (format) {
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_XBGR8888: swap = false; return true;
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_XRGB8888: swap = true; return true;
        default: return false;
    }
}
}  // namespace

int start(const Job& job) {
    bool swap = false;
    if (job.cw <= 0 || job.ch <= 0 || !swapFor(job.format, swap)) return 0;
    return EM_ASM_INT({
        return Module.cakeBake.pictures.start(UTF8ToString($0), $1, $2, $3, $4, $5, $6, !!$7, !!$8);
    }, job.file.c_str(), job.w, job.h, job.x, job.y, job.cw, job.ch, swap ? 1 : 0, job.opaque ? 1 : 0);
}

int state(int ticket) {
    return EM_ASM_INT({ return Module.cakeBake.pictures.state($0); }, ticket);
}

SDL_Surface* take(int ticket, const Job& job) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, job.cw, job.ch, 32, job.format);
    // The pixels are copied as one block, so rows can't have padding: a width of 3 needs a pitch
    // of 12.
    if (!s || s->pitch != job.cw * 4) {
        if (s) SDL_FreeSurface(s);
        drop(ticket);
        return nullptr;
    }
    // The length is checked before writing, so a result of another size never overruns the
    // surface. The caller owns the surface returned.
    const int copied = EM_ASM_INT({
        const px = Module.cakeBake.pictures.take($0);
        if (!px || px.byteLength !== $2) return 0;
        HEAPU8.set(new Uint8Array(px), $1);
        return 1;
    }, ticket, s->pixels, job.cw * job.ch * 4);
    if (copied) return s;
    SDL_FreeSurface(s);
    return nullptr;
}

void drop(int ticket) {
    EM_ASM({ Module.cakeBake.pictures.drop($0); }, ticket);
}

void countHere(bool atDraw) {
    EM_ASM({ if (Module.cakeBake && Module.cakeBake.pictures) Module.cakeBake.pictures.countHere(!!$0); }, atDraw ? 1 : 0);
}

#else

bool available() { return false; }
int start(const Job&) { return 0; }
int state(int) { return -1; }
SDL_Surface* take(int, const Job&) { return nullptr; }
void drop(int) {}
void countHere(bool) {}

#endif

}  // namespace cb::browserPictures

#pragma once
// In the browser the page decodes pictures on a worker of its own, with the
// browser's image decoder, off the main thread the game's frames run on
// (web/picture-worker.js): the program hands it a file and the part of it to
// make at which size, and picks the pixels up between frames. Elsewhere there
// is no such worker and available() is false.
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace cb::browserPictures {

/// What to make of a picture file: the picture at `w` x `h`, of which the
/// window [x, x + cw) x [y, y + ch) is kept, in the SDL pixel `format`.
struct Job {
    std::string file;
    int w = 0, h = 0, x = 0, y = 0, cw = 0, ch = 0;
    uint32_t format = 0;
    bool opaque = false;
};

/// True while the page has a worker that decodes.
bool available();
/// Hands the job to the worker: its ticket, or 0 when the worker cannot take
/// it (no worker, a format it does not make, a file it cannot read).
int start(const Job& job);
/// 0 while the worker decodes, 1 when the pixels are in, -1 when it failed.
int state(int ticket);
/// The finished job's pixels as a surface of `job`'s window and format (the
/// caller frees it), or null; the ticket is spent either way.
SDL_Surface* take(int ticket, const Job& job);
/// Forgets a job; its pixels are dropped when they arrive.
void drop(int ticket);
/// Counts a picture decoded on the main thread, `atDraw` when a frame waited
/// for it (the page's counts, for the browser tests).
void countHere(bool atDraw);

}  // namespace cb::browserPictures

#pragma once
// One window of a picture scaled to a size, pixel for pixel what scaling the
// whole picture to that size (SDL_SoftStretchLinear) gives there: a picture
// much larger than the screen keeps only the part that shows, and looks the
// same as when it was kept whole.
struct SDL_Surface;

namespace cb {

/// The part of the picture `src` (4 bytes a pixel) that lands on pixels
/// [x, x + out->w) x [y, y + out->h) of the picture scaled to `fullW` x
/// `fullH`, written into `out` (same format). `src` may itself be a window of
/// the file, starting at file pixel (`srcX`, `srcY`) of a file `fileW` x `fileH`.
void stretchWindow(const SDL_Surface* src, int srcX, int srcY, int fileW, int fileH, int fullW, int fullH, int x, int y,
                   SDL_Surface* out);

/// The file pixels [x0, x1) the window [from, from + n) of a side scaled from
/// `fileSide` to `fullSide` pixels reads.
void stretchSourceSpan(int fileSide, int fullSide, int from, int n, int& x0, int& x1);

}  // namespace cb

#include "engine/render/internal/PictureStretch.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cb {

namespace {

// SDL's linear stretch: 16.16 sample positions, 7-bit weights, both passes
// kept at full precision and cut once (as its SIMD paths do).
constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;

struct Axis {
    int64_t start = 0, step = 0;
    int fileSide = 0;
};

Axis axis(int fileSide, int fullSide) {
    Axis a;
    a.fileSide = fileSide;
    a.step = static_cast<int64_t>((static_cast<uint32_t>(fileSide) << 16) / static_cast<uint32_t>(fullSide));
    a.start = ((a.step * 32768 + 0x8000) >> 16) - 32768;
    return a;
}

// Output pixel i reads file pixels `index` and `index + 1` (or only `index`
// at the edges), the second weighted `frac` of kOne.
struct Tap {
    int index = 0, frac = 0;
    bool single = false;
};

Tap tap(const Axis& a, int i) {
    const int64_t fp = a.start + static_cast<int64_t>(i) * a.step;
    Tap t;
    if (fp < 0) {
        t.index = 0;
        t.single = true;
    } else if ((fp >> 16) > a.fileSide - 2) {
        t.index = a.fileSide - 1;
        t.single = true;
    } else {
        t.index = static_cast<int>(fp >> 16);
        t.frac = static_cast<int>((fp >> (16 - kPrecision)) & (kOne - 1));
    }
    return t;
}

}  // namespace

void stretchSourceSpan(int fileSide, int fullSide, int from, int n, int& x0, int& x1) {
    const Axis a = axis(fileSide, fullSide);
    const Tap first = tap(a, from), last = tap(a, from + n - 1);
    x0 = first.index;
    x1 = std::min(fileSide, last.index + (last.single ? 1 : 2));
}

void stretchWindow(const SDL_Surface* src, int srcX, int srcY, int fileW, int fileH, int fullW, int fullH, int x, int y,
                   SDL_Surface* out) {
    const Axis ax = axis(fileW, fullW), ay = axis(fileH, fullH);
    std::vector<Tap> cols(static_cast<size_t>(out->w));
    for (int i = 0; i < out->w; ++i) {
        cols[static_cast<size_t>(i)] = tap(ax, x + i);
        cols[static_cast<size_t>(i)].index -= srcX;
    }
    const auto* base = static_cast<const uint8_t*>(src->pixels);
    for (int j = 0; j < out->h; ++j) {
        const Tap row = tap(ay, y + j);
        const uint8_t* top = base + static_cast<ptrdiff_t>(row.index - srcY) * src->pitch;
        const uint8_t* bottom = row.single ? top : top + src->pitch;
        const int wb = row.frac, wt = kOne - row.frac;
        auto* o = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(j) * out->pitch;
        for (int i = 0; i < out->w; ++i, o += 4) {
            const Tap& c = cols[static_cast<size_t>(i)];
            const uint8_t* t0 = top + c.index * 4;
            const uint8_t* b0 = bottom + c.index * 4;
            // A single tap still reads its neighbour, weighted nothing, as SDL
            // does; at the right edge the neighbour is the pixel before it.
            const int next = c.single ? 0 : 4;
            const int wr = c.frac, wl = kOne - c.frac;
            for (int k = 0; k < 4; ++k) {
                const int left = t0[k] * wt + b0[k] * wb;
                const int right = t0[next + k] * wt + b0[next + k] * wb;
                o[k] = static_cast<uint8_t>((left * wl + right * wr) >> (2 * kPrecision));
            }
        }
    }
}

}  // namespace cb

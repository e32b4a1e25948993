/*
 * Loads a picture file into an SDL surface after checking its size, and draws a chequered
 * substitute in memory. A failed load returns null with the reason in `why`.
 */
#include "engine/render/internal/PictureDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/PictureFile.h"
#include "engine/core/FileRW.h"

namespace cb {

SDL_Surface* decodePicture(const std::string& file, std::string& why) {
    int w = 0, h = 0;
    if (const PictureTrouble t = readPictureSize(file, w, h); t != PictureTrouble::None) {
        why = describe(t, w, h);
        return nullptr;
    }
    SDL_RWops* in = openRegularFileRW(file, why);
    if (!in) {
        // "missing" passes through unchanged, so callers can tell an absent file from one that
        // fails to open.
        if (why != "missing") why = "cannot be decoded: " + why;
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, on failure too, so it must not be closed here.
    SDL_Surface* s = IMG_Load_RW(in, 1);
    if (!s) why = std::string("cannot be decoded: ") + IMG_GetError();
    return s;
}

SDL_Surface* makePlaceholderPicture() {
    constexpr int n = 64, cell = 16, rim = 4;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Rows are stepped by pitch, since a surface row may be longer than its pixels.
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const bool edge = x < rim || y < rim || x >= n - rim || y >= n - rim;
            // Pixel (20, 5) lies in square (1, 0); the sum is odd, so it is white.
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            // The outline brown, strawberry and white: loud enough to be seen as missing.
            const Uint8 c[3] = {static_cast<Uint8>(edge ? 0x5B : dark ? 0xE8 : 0xFF),
                                static_cast<Uint8>(edge ? 0x3A : dark ? 0x41 : 0xFF),
                                static_cast<Uint8>(edge ? 0x29 : dark ? 0x4F : 0xFF)};
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    return s;
}

}  // namespace cb

/*
 * Averages a picture's alpha under each grid cell and marks the cells that are at least half
 * opaque. Answers are cached by file and grid size, failures included.
 */
#include "engine/render/internal/PictureCoverage.h"

#include <SDL.h>

#include "engine/core/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/render/internal/PictureDecode.h"

namespace cb {

bool pictureCoverage(PictureCoverageCache& cache, const Sprite& sprite, int cellsW, int cellsH,
                     std::vector<uint8_t>& out) {
    out.clear();
    if (sprite.file.empty() || cellsW <= 0 || cellsH <= 0) return false;
    // Pictures are decoded once a size; a scene that is played again asks again.
    const auto key = std::make_tuple(sprite.file, cellsW, cellsH);
    if (auto it = cache.kept.find(key); it != cache.kept.end()) {
        out = it->second;
        return !out.empty();
    }
    // Inserting the empty entry before decoding makes the early returns below leave it behind as
    // the mark of a failure, so the file is not tried again.
    std::vector<uint8_t>& kept = cache.kept[key];

    std::string why = "missing";
    SDL_Surface* raw = sprite.placeholder ? nullptr : decodePicture(sprite.file, why);
    if (!raw) {
        log::warning("paint mask: picture \"" + sprite.id + "\" " + why + "; every cell counts");
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;

    std::vector<uint32_t> sum(static_cast<size_t>(cellsW) * cellsH, 0), n(sum.size(), 0);
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        // y stays below the height, so the cell stays in range: row 99 of 100 with 8 cells gives
        // 7.
        const int cy = static_cast<int>(static_cast<long long>(y) * cellsH / s->h);
        const uint8_t* row = px + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const int cx = static_cast<int>(static_cast<long long>(x) * cellsW / s->w);
            const size_t k = static_cast<size_t>(cy) * cellsW + cx;
            sum[k] += row[x * 4 + 3];
            ++n[k];
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);

    kept.resize(sum.size());
    // Two opaque and two clear pixels sum to 510, short of 128 * 4 = 512, and give 0. A cell
    // without pixels, in a grid finer than the picture, also gives 0.
    for (size_t k = 0; k < sum.size(); ++k) kept[k] = n[k] > 0 && sum[k] >= 128u * n[k] ? 1 : 0;
    out = kept;
    return true;
}

}  // namespace cb

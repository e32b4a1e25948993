// Pictures under a paint mask. SDL's renderer cannot multiply two textures in
// one draw, and the software renderer has no custom blend modes, so the masked
// picture is composed on the CPU into a streaming texture: the picture's own
// pixels, alpha times the mask. Only the cells that changed since the last
// upload are composed again, so a stroke costs its own area, not the picture's.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/render/PaintMask.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/internal/SdlRenderer.h"

namespace cb {

struct SdlRenderer::MaskCache {
    struct Entry {
        std::shared_ptr<Liveness> mask;  // holds the key: a later mask never gets it
        std::string file;              // the picture the texture was made from
        SDL_Surface* picture = nullptr;  // its pixels, ABGR8888
        SDL_Texture* tex = nullptr;
        int cellsW = 0, cellsH = 0;
        uint64_t version = 0;
        bool uploaded = false;
        bool standIn = false;  // the file did not decode: the stand-in shows
        long long lastUsed = 0;
    };
    std::unordered_map<const Liveness*, Entry> entries;  // by the mask's liveness
    std::vector<float> colW;                       // per pixel column: weight of the right cell
    std::vector<int> colI;                         // per pixel column: the left cell
    long long lastSweep = 0;

    void compose(Entry& e, const PaintMask& mask, CellRect d);
    static void release(Entry& e) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        if (e.picture) SDL_FreeSurface(e.picture);
        e.tex = nullptr;
        e.picture = nullptr;
    }
    ~MaskCache() {
        for (auto& [id, e] : entries) release(e);
    }
};

namespace {
constexpr long long kMaskKeepFrames = 120;
}  // namespace

// Re-composes the picture's pixels under cells `d` (grown by one cell, as
// each pixel blends the four cells around it).
void SdlRenderer::MaskCache::compose(Entry& e, const PaintMask& mask, CellRect d) {
    const int W = e.picture->w, H = e.picture->h;
    const int cw = mask.width(), ch = mask.height();
    const std::vector<uint8_t>& cells = mask.alpha();
    auto toPx = [](int c, int cells, int px) { return static_cast<int>(static_cast<long long>(c) * px / cells); };
    const int x0 = std::clamp(toPx(d.x0 - 1, cw, W), 0, W), x1 = std::clamp(toPx(d.x1 + 1, cw, W) + 1, 0, W);
    const int y0 = std::clamp(toPx(d.y0 - 1, ch, H), 0, H), y1 = std::clamp(toPx(d.y1 + 1, ch, H) + 1, 0, H);
    if (x0 >= x1 || y0 >= y1) return;

    colW.resize(static_cast<size_t>(x1 - x0));
    colI.resize(static_cast<size_t>(x1 - x0));
    const float sx = static_cast<float>(cw) / static_cast<float>(W), sy = static_cast<float>(ch) / static_cast<float>(H);
    for (int x = x0; x < x1; ++x) {
        const float f = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
        const int i = static_cast<int>(std::floor(f));
        colI[static_cast<size_t>(x - x0)] = i;
        colW[static_cast<size_t>(x - x0)] = f - static_cast<float>(i);
    }
    auto cell = [&](int i, int j) {
        i = std::clamp(i, 0, cw - 1);
        j = std::clamp(j, 0, ch - 1);
        return static_cast<float>(cells[static_cast<size_t>(j) * cw + i]);
    };

    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.tex, &rect, &out, &pitch) != 0) return;
    const auto* src = static_cast<const uint8_t*>(e.picture->pixels);
    for (int y = y0; y < y1; ++y) {
        const float f = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
        const int j = static_cast<int>(std::floor(f));
        const float ty = f - static_cast<float>(j);
        const uint8_t* in = src + static_cast<size_t>(y) * e.picture->pitch + static_cast<size_t>(x0) * 4;
        uint8_t* o = static_cast<uint8_t*>(out) + static_cast<size_t>(y - y0) * pitch;
        for (int x = x0; x < x1; ++x, in += 4, o += 4) {
            const size_t k = static_cast<size_t>(x - x0);
            const int i = colI[k];
            const float tx = colW[k];
            const float top = cell(i, j) + (cell(i + 1, j) - cell(i, j)) * tx;
            const float bottom = cell(i, j + 1) + (cell(i + 1, j + 1) - cell(i, j + 1)) * tx;
            const float m = top + (bottom - top) * ty;  // 0..255
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
            o[3] = static_cast<uint8_t>(std::lround(static_cast<float>(in[3]) * m / 255.0f));
        }
    }
    SDL_UnlockTexture(e.tex);
}

void SdlRenderer::maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv,
                                  const int* idx, int ni) {
    if (!sprite || sprite->file.empty() || mask.width() <= 0 || mask.height() <= 0) {
        triangles(sprite, v, nv, idx, ni);
        return;
    }
    if (!masks_) masks_ = std::make_shared<MaskCache>();
    MaskCache& cache = *masks_;
    MaskCache::Entry& e = cache.entries[mask.liveness().get()];
    e.lastUsed = frame_;
    if (e.file != sprite->file) {  // a new entry too: its file is empty
        MaskCache::release(e);
        e = MaskCache::Entry{};
        e.mask = mask.liveness();
        e.file = sprite->file;
        e.lastUsed = frame_;
        std::string why = "missing";
        SDL_Surface* raw = sprite->placeholder ? nullptr : decodePicture(sprite->file, why);
        if (!raw) {
            if (!sprite->placeholder) log::error("picture " + sprite->file + " (sprite \"" + sprite->id + "\") " + why);
            raw = makePlaceholderPicture();
            e.standIn = true;
        }
        if (raw) {
            e.picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
        if (e.picture)
            e.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, e.picture->w,
                                      e.picture->h);
        if (e.tex) {
            SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
        } else {
            log::warning("masked sprite \"" + sprite->id + "\" cannot be drawn: " + SDL_GetError());
        }
    }
    if (!e.tex || e.standIn) ++stats_.standIns;
    if (!e.tex) return;  // like an unreadable picture: nothing rather than a white box

    const bool resized = e.cellsW != mask.width() || e.cellsH != mask.height();
    if (!e.uploaded || resized || e.version != mask.version()) {
        CellRect d = mask.takeDirty();
        if (!e.uploaded || resized) d = {0, 0, mask.width(), mask.height()};
        cache.compose(e, mask, d);
        e.cellsW = mask.width();
        e.cellsH = mask.height();
        e.version = mask.version();
        e.uploaded = true;
    }
    add(e.tex, v, nv, idx, ni);

    if (frame_ - cache.lastSweep > kMaskKeepFrames) {
        cache.lastSweep = frame_;
        for (auto it = cache.entries.begin(); it != cache.entries.end();) {
            if (it->second.lastUsed < frame_ - kMaskKeepFrames) {
                MaskCache::release(it->second);
                it = cache.entries.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace cb

// Turned pictures on the software renderer. Its turned copy scales and turns
// the picture into a new surface on every draw, most of a frame where a few
// pictures stand tilted. A picture drawn at the same angle and size two
// frames running is turned once, unblended, into a texture
// with room for its corners, and shown from there by a plain blended copy,
// tinted there, wherever it stands. Pictures that turn keep the direct copy.
#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/render/internal/SdlRenderer.h"

namespace cb {

namespace {
constexpr long long kTurnedKeepFrames = 30;
constexpr int kTurnedRoom = 2;  // pixels past the turned corners, for the filter's edge
}  // namespace

struct SdlRenderer::TurnedCache {
    // Everything the turned pixels depend on. The renderer turns about the
    // copy's centre (its exact size) and places it at whole pixels (cut
    // towards zero), which only move it.
    struct Key {
        SDL_Texture* tex = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int w = 0, h = 0;  // 1/256 pixel
        long long angle = 0;  // 1/1000 degree
        int flip = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.tex);
            for (long long v : {0LL + k.sx, 0LL + k.sy, 0LL + k.sw, 0LL + k.sh, 0LL + k.w, 0LL + k.h, k.angle, 0LL + k.flip})
                h = h * 1000003u ^ std::hash<long long>()(v);
            return h;
        }
    };
    struct Entry {
        SDL_Texture* tex = nullptr;  // null until it has been drawn two frames running
        int offX = 0, offY = 0, w = 0, h = 0;
        long long lastUsed = 0;
    };
    bool usable = false;  // a software renderer that draws into textures
    std::unordered_map<Key, Entry, KeyHash> entries;

    explicit TurnedCache(SDL_Renderer* r) : usable(softwareDrawingIntoTextures(r)) {}
    ~TurnedCache() {
        for (auto& [k, e] : entries)
            if (e.tex) SDL_DestroyTexture(e.tex);
    }
};

bool SdlRenderer::turnedCopy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip,
                             Color tint) {
    if (!turned_) turned_ = std::make_shared<TurnedCache>(r_);
    TurnedCache& cache = *turned_;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // A turned picture as large as a quarter of the screen is not kept.
    if (!keepTurned_ || !cache.usable || w <= 0 || h <= 0 || 4LL * w * h > 1LL * outW_ * outH_) return false;
    const int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
    const TurnedCache::Key key{tex,
                               src.x,
                               src.y,
                               src.w,
                               src.h,
                               static_cast<int>(std::lround(dst.w * 256)),
                               static_cast<int>(std::lround(dst.h * 256)),
                               std::llround(angle * 1000),
                               flip};
    auto [it, fresh] = cache.entries.try_emplace(key);
    TurnedCache::Entry& e = it->second;
    const long long seen = e.lastUsed;
    e.lastUsed = frame_;
    if (fresh) return false;  // drawn directly until it shows it stands still
    if (!e.tex) {
        if (seen != frame_ - 1) return false;
        const double rad = angle * 3.14159265358979323846 / 180.0;
        const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        e.offX = static_cast<int>(std::ceil((w * c + h * s - w) * 0.5)) + kTurnedRoom;
        e.offY = static_cast<int>(std::ceil((w * s + h * c - h) * 0.5)) + kTurnedRoom;
        e.w = w + 2 * e.offX;
        e.h = h + 2 * e.offY;
        e.tex = SDL_CreateTexture(r_, alphaFormat_, SDL_TEXTUREACCESS_TARGET, e.w, e.h);
        SDL_Texture* before = SDL_GetRenderTarget(r_);
        if (!e.tex || SDL_SetRenderTarget(r_, e.tex) != 0) {
            if (e.tex) SDL_DestroyTexture(e.tex);
            e.tex = nullptr;
            cache.usable = false;  // this renderer cannot draw into a texture after all
            return false;
        }
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        const SDL_FRect at{static_cast<float>(e.offX), static_cast<float>(e.offY), dst.w, dst.h};
        SDL_RenderCopyExF(r_, tex, &src, &at, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetRenderTarget(r_, before);
    } else {
        ++stats_.turnedKept;
    }
    const auto byteOf = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    SDL_SetTextureColorMod(e.tex, byteOf(tint.r), byteOf(tint.g), byteOf(tint.b));
    SDL_SetTextureAlphaMod(e.tex, byteOf(tint.a));
    const SDL_Rect to{ix - e.offX, iy - e.offY, e.w, e.h};
    SDL_RenderCopy(r_, e.tex, nullptr, &to);
    return true;
}

void SdlRenderer::forgetTurned(SDL_Texture* tex) {
    if (!turned_) return;
    for (auto it = turned_->entries.begin(); it != turned_->entries.end();) {
        if (it->first.tex == tex) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = turned_->entries.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::releaseIdleTurned() {
    if (!turned_) return;
    for (auto it = turned_->entries.begin(); it != turned_->entries.end();) {
        if (it->second.lastUsed < frame_ - kTurnedKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = turned_->entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cb

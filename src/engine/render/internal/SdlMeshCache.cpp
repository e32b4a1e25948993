// Skinned meshes on the software renderer. Its triangle filler blends each
// pixel through a slow generic path, while the same filler copying texels
// unblended (same pixel format, no tint) is a plain copy per pixel. So a mesh
// is drawn unblended into a texture the size of its screen bounds, and that
// is blended onto the frame by one 1:1 copy, tinted there. While the mesh
// keeps its shape (the dress sits still most of the time) the texture is shown
// again without drawing a triangle.
//
// The filler sees whole pixels only (it truncates each vertex), so the kept
// drawing is compared in those: the same whole-pixel mesh, moved by whole
// pixels or not at all, fills exactly the same pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/render/internal/SdlRenderer.h"
#include "engine/scene/Object.h"

namespace cb {

struct SdlRenderer::MeshCache {
    struct Entry {
        std::shared_ptr<Liveness> owner;  // holds the key: a later owner never gets it
        SDL_Texture* tex = nullptr;
        int texW = 0, texH = 0;
        // What the texture shows: this picture, through this mesh, in whole
        // pixels from the top-left of `rect` (where it goes on the screen).
        const Sprite* sprite = nullptr;
        SDL_Texture* picture = nullptr;
        int picW = 0, picH = 0;
        SDL_Rect rect{};
        std::vector<int> px;  // x, y per vertex
        std::vector<Vec2> uv;
        std::vector<int> idx;
        bool drawn = false;
        long long lastUsed = 0;
    };
    bool usable = false;  // a software renderer that draws into textures
    std::unordered_map<const Liveness*, Entry> entries;
    std::vector<int> px;
    std::vector<SDL_Vertex> verts;

    explicit MeshCache(SDL_Renderer* r) : usable(softwareDrawingIntoTextures(r)) {}
    ~MeshCache() {
        for (auto& [key, e] : entries)
            if (e.tex) SDL_DestroyTexture(e.tex);
    }
    bool shows(const Entry& e, const Sprite* sprite, SDL_Texture* picture, int pw, int ph, const SDL_Rect& rect,
               const DrawVertex* v, int nv, const int* idx, int ni) const {
        if (!e.drawn || e.sprite != sprite || e.picture != picture || e.picW != pw || e.picH != ph ||
            e.rect.w != rect.w || e.rect.h != rect.h || e.px != px || e.uv.size() != static_cast<size_t>(nv) ||
            e.idx.size() != static_cast<size_t>(ni))
            return false;
        for (int i = 0; i < nv; ++i)
            if (!(e.uv[static_cast<size_t>(i)] == v[i].uv)) return false;
        return std::equal(idx, idx + ni, e.idx.begin());
    }
};

namespace {
constexpr long long kMeshKeepFrames = 30;
constexpr int kMeshTextureStep = 32;  // textures grow in steps, so a mesh that breathes keeps its texture

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }
int roundUp(int v) { return (v + kMeshTextureStep - 1) / kMeshTextureStep * kMeshTextureStep; }
}  // namespace

void SdlRenderer::meshTriangles(const Object& owner, const Sprite* sprite, const DrawVertex* v, int nv, const int* idx,
                                int ni) {
    if (!keepMeshes_ || !sprite || sprite == dotSprite() || nv <= 0 || ni <= 0) {
        triangles(sprite, v, nv, idx, ni);
        return;
    }
    if (!meshes_) meshes_ = std::make_shared<MeshCache>(r_);
    MeshCache& cache = *meshes_;
    const Uint8 r = channel(v[0].color.r), g = channel(v[0].color.g), b = channel(v[0].color.b),
                a = channel(v[0].color.a);
    bool oneColour = true;
    for (int i = 1; i < nv && oneColour; ++i)
        oneColour = channel(v[i].color.r) == r && channel(v[i].color.g) == g && channel(v[i].color.b) == b &&
                    channel(v[i].color.a) == a;
    if (!cache.usable || !oneColour) {
        triangles(sprite, v, nv, idx, ni);
        return;
    }
    Picture* p = picture(*sprite);
    if (p->fresh || p->windowed()) {  // a backdrop keeping a part of itself: drawn as any picture
        triangles(sprite, v, nv, idx, ni);
        return;
    }
    if (!p->tex) {  // as triangles(): nothing rather than a white box
        ++stats_.standIns;
        return;
    }
    noteDrawn(*p, v, nv, idx, ni);

    // The mesh as the filler will see it, and the screen rect it can touch.
    cache.px.resize(static_cast<size_t>(nv) * 2);
    int x0 = outW_, y0 = outH_, x1 = -1, y1 = -1;
    for (int i = 0; i < nv; ++i) {
        const int x = static_cast<int>(v[i].pos.x), y = static_cast<int>(static_cast<float>(outH_) - v[i].pos.y);
        cache.px[static_cast<size_t>(i) * 2] = x;
        cache.px[static_cast<size_t>(i) * 2 + 1] = y;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 2, outW_);
    y1 = std::min(y1 + 2, outH_);
    if (x1 <= x0 || y1 <= y0) return;  // wholly off the screen
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    for (size_t i = 0; i < cache.px.size(); i += 2) {
        cache.px[i] -= x0;
        cache.px[i + 1] -= y0;
    }

    MeshCache::Entry& e = cache.entries[owner.liveness().get()];
    if (!e.owner) e.owner = owner.liveness();
    e.lastUsed = frame_;
    flush();
    Uint32 pictureFormat = 0;
    int pw = 0, ph = 0;
    SDL_QueryTexture(p->tex, &pictureFormat, nullptr, &pw, &ph);
    if (cache.shows(e, sprite, p->tex, pw, ph, rect, v, nv, idx, ni)) {
        ++stats_.meshesKept;
    } else {
        e.drawn = false;
        if (!e.tex || e.texW < rect.w || e.texH < rect.h) {
            if (e.tex) SDL_DestroyTexture(e.tex);
            e.texW = roundUp(rect.w);
            e.texH = roundUp(rect.h);
            // The picture's own format where it has alpha, so the filler copies texels as they are.
            const Uint32 format = SDL_ISPIXELFORMAT_ALPHA(pictureFormat) ? pictureFormat : alphaFormat_;
            e.tex = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, e.texW, e.texH);
            if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        }
        SDL_Texture* before = SDL_GetRenderTarget(r_);
        if (!e.tex || SDL_SetRenderTarget(r_, e.tex) != 0) {
            if (e.tex) SDL_DestroyTexture(e.tex);
            e.tex = nullptr;
            cache.usable = false;  // this renderer cannot draw into a texture after all
            add(p->tex, v, nv, idx, ni);
            return;
        }
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        cache.verts.resize(static_cast<size_t>(nv));
        for (int i = 0; i < nv; ++i) {
            // Exact: the corner is a whole number and no farther than the vertex.
            SDL_Vertex& sv = cache.verts[static_cast<size_t>(i)];
            sv.position = {v[i].pos.x - static_cast<float>(x0), static_cast<float>(outH_) - v[i].pos.y - static_cast<float>(y0)};
            sv.color = {255, 255, 255, 255};
            sv.tex_coord = {v[i].uv.x, v[i].uv.y};
        }
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(p->tex, &mode);
        SDL_SetTextureBlendMode(p->tex, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(r_, p->tex, cache.verts.data(), nv, idx, ni);
        SDL_SetTextureBlendMode(p->tex, mode);
        SDL_SetRenderTarget(r_, before);
        e.sprite = sprite;
        e.picture = p->tex;
        e.picW = pw;
        e.picH = ph;
        e.px = cache.px;
        e.uv.resize(static_cast<size_t>(nv));
        for (int i = 0; i < nv; ++i) e.uv[static_cast<size_t>(i)] = v[i].uv;
        e.idx.assign(idx, idx + ni);
        e.drawn = true;
    }
    e.rect = rect;
    const SDL_Rect src{0, 0, rect.w, rect.h};
    SDL_SetTextureColorMod(e.tex, r, g, b);
    SDL_SetTextureAlphaMod(e.tex, a);
    SDL_RenderCopy(r_, e.tex, &src, &rect);
    ++stats_.drawCalls;
    stats_.triangles += ni / 3;
}

void SdlRenderer::forgetMeshesOf(SDL_Texture* picture) {
    if (!meshes_) return;
    for (auto& [key, e] : meshes_->entries)
        if (e.picture == picture) e.drawn = false;
}

void SdlRenderer::releaseIdleMeshes() {
    if (!meshes_) return;
    for (auto it = meshes_->entries.begin(); it != meshes_->entries.end();) {
        // A mesh whose owner is gone (its scene closed) will not be drawn again.
        if (!it->second.owner->alive || it->second.lastUsed < frame_ - kMeshKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = meshes_->entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cb

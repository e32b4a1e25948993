#pragma once
// Draws frames through an SDL_Renderer: a window's renderer or a software
// renderer on an offscreen surface (headless). Every sprite, mesh, particle and
// UI element becomes textured triangles (SDL_RenderGeometry), batched while the
// picture stays the same. Pictures are decoded from their PNG on first use and
// kept per file; texts are rendered with SDL_ttf and kept while they are shown.
//
// The renderer never owns the SDL_Renderer; destroy it before that.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/World.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace cb {

class SdlRenderer : public FrameRenderer, public DrawSink {
public:
    /// `fontFile` is the font used by texts without one (the bundled font).
    SdlRenderer(SDL_Renderer* renderer, std::string fontFile);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(World& world) override;

    /// The pixels of what was last drawn (before present), as a new RGBA
    /// surface the caller frees with SDL_FreeSurface; null on failure.
    SDL_Surface* readPixels() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int textures = 0;
        int texts = 0;
    };
    const Stats& stats() const { return stats_; }

    // DrawSink
    void clear(Color c) override;
    void triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) override;
    void text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) override;
    /// The picture with its alpha times the mask, kept in a streaming texture
    /// per mask and updated over the changed cells only (SdlMaskedDraw.cpp).
    void maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv, const int* idx,
                         int ni) override;

private:
    struct TextTex {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
        long long lastUsed = 0;
    };
    SDL_Texture* texture(const Sprite& s);
    SDL_Texture* dotTexture();
    TTF_Font* font(const std::string& file, int px);
    void add(SDL_Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni);
    bool copyQuad(SDL_Texture* tex, const DrawVertex* v);
    void flush();

    SDL_Renderer* r_;
    std::string fontFile_;
    int outH_ = 0;
    long long frame_ = 0;
    unsigned long long generation_;
    std::unordered_map<std::string, SDL_Texture*> textures_;  // by file; null when it failed to load
    std::unordered_set<SDL_Texture*> opaque_;                  // pictures without an alpha channel
    SDL_Texture* dot_ = nullptr;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTex> texts_;
    // Batch
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIdx_;
    Stats stats_;
    bool ttfReady_ = false;
    struct MaskCache;
    std::shared_ptr<MaskCache> masks_;  // made (with its deleter) where the type is complete
};

}  // namespace cb

#include "engine/render/internal/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/AssetTypes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/FrameAnimator.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/BrowserPictures.h"
#include "engine/render/ImagePreload.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"

namespace cb {

namespace {

std::atomic<unsigned long long> gGeneration{1};

// What a Sprite's backend slot holds: the picture of one renderer, while no
// picture has been released since (released ones leave the map).
struct SpriteSlot {
    unsigned long long generation;
    unsigned long long epoch;
    void* picture;
};

constexpr float kSourcePixelsPerUnit = 128;
constexpr int kSteadyFrames = 3;     // drawn at one size this many frames: made at that size
constexpr int kRestlessFrames = 30;  // a size that keeps changing is looked at this often
constexpr int kMaxRemakes = 4;       // per picture, between scene loads
// A backdrop keeps only the part that shows when that saves this much, plus
// this margin around it; smaller pictures stay whole.
constexpr float kWindowMostOfWhole = 0.7f;
constexpr int kWindowMarginPx = 48;
constexpr long long kWindowLeastBytes = 1 << 20;

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Text is rendered at sizes an eighth of an octave apart and the quad scaled
// to the exact size, so a text that grows in a tween does not make a new font
// and texture every frame.
int quantizedPx(float px) {
    if (px <= 12) return std::max(1, static_cast<int>(std::lround(px)));
    const float steps = std::round(std::log2(px) * 8.0f);
    return static_cast<int>(std::lround(std::exp2(steps / 8.0f)));
}

constexpr long long kTextKeepFrames = 120;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontFile, std::unique_ptr<ImagePreload> preload)
    : r_(renderer),
      fontFile_(std::move(fontFile)),
      preload_(preload ? std::move(preload) : std::make_unique<ImagePreload>()),
      generation_(gGeneration.fetch_add(1)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::warning(std::string("text cannot be drawn: ") + TTF_GetError());
    takeFormats();
    preload_->setFormats(alphaFormat_, opaqueFormat_);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Alone)
    : r_(renderer), preload_(std::make_unique<ImagePreload>()), generation_(gGeneration.fetch_add(1)), fullSize_(true) {
    takeFormats();
}

// Pictures are decoded straight into a format this renderer keeps, so making
// a texture of one is a copy.
void SdlRenderer::takeFormats() {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) != 0) return;
    for (Uint32 k = info.num_texture_formats; k-- > 0;) {
        const Uint32 f = info.texture_formats[k];
        if (SDL_BITSPERPIXEL(f) != 32 || SDL_ISPIXELFORMAT_FOURCC(f)) continue;
        (SDL_ISPIXELFORMAT_ALPHA(f) ? alphaFormat_ : opaqueFormat_) = f;
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : texts_) {
        if (t.fill) SDL_DestroyTexture(t.fill);
        if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& [f, p] : pictures_) {
        if (p.tex) SDL_DestroyTexture(p.tex);
        if (p.fresh) SDL_FreeSurface(p.fresh.surface);
    }
    if (dot_) SDL_DestroyTexture(dot_);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

SdlRenderer::Size SdlRenderer::pictureSize(const std::string& file) const {
    auto it = pictures_.find(file);
    if (it == pictures_.end() || !it->second.tex) return {};
    return {it->second.w, it->second.h};
}

// What a camera at its default size gives a picture drawn at scale 1: the
// first guess at a picture's size, before it has been drawn on this screen.
// Backdrops are drawn at their scene's scale, above their file's size too;
// other pictures mostly smaller.
SdlRenderer::Estimate SdlRenderer::estimatedScales(World& world) const {
    const Camera* cam = world.mainCamera();
    const float ppu = cam ? cam->pixelsPerUnit() : static_cast<float>(outH_ > 0 ? outH_ : world.screenHeight) / 10.0f;
    const float scale = ppu / kSourcePixelsPerUnit;
    return {std::clamp(scale, 0.05f, 1.0f),
            std::clamp(scale, 0.05f, static_cast<float>(kMaxUpscaleNum) / kMaxUpscaleDen)};
}

void SdlRenderer::UvRect::add(const UvRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    u0 = std::min(u0, o.u0);
    v0 = std::min(v0, o.v0);
    u1 = std::max(u1, o.u1);
    v1 = std::max(v1, o.v1);
}

SdlRenderer::UvRect SdlRenderer::Picture::window() const {
    if (fullW <= 0 || fullH <= 0) return {0, 0, 1, 1};
    return {static_cast<float>(winX) / fullW, static_cast<float>(winY) / fullH, static_cast<float>(winX + w) / fullW,
            static_cast<float>(winY + h) / fullH};
}

// The texture of a picture just made, and where it sits in the whole.
void SdlRenderer::madeFrom(Picture& p, const MadePicture& made) {
    p.w = made.surface->w;
    p.h = made.surface->h;
    p.fullW = made.fullW > 0 ? made.fullW : p.w;
    p.fullH = made.fullH > 0 ? made.fullH : p.h;
    p.winX = made.x;
    p.winY = made.y;
}

bool SdlRenderer::opaquePicture(SDL_Texture* tex) const {
    auto it = pictureTex_.find(tex);
    return it != pictureTex_.end() && it->second;
}

// Where the kept drawings pay: the software renderer, which can draw into a texture.
bool SdlRenderer::softwareDrawingIntoTextures(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
           (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

// A picture's texture goes, and the drawings kept of it with it: a later
// texture may come at the same address.
void SdlRenderer::dropPictureTexture(SDL_Texture* tex) {
    pictureTex_.erase(tex);
    forgetTurned(tex);
    forgetMeshesOf(tex);
    SDL_DestroyTexture(tex);
}

// The picture's texture from what was made, or from `part` of it; the old
// texture goes once the new one is there.
bool SdlRenderer::makeTexture(Picture& p, const MadePicture& made, const PictureWindow& part) {
    SDL_Surface* s = made.surface;
    SDL_Texture* tex = nullptr;
    if (part.set()) {
        tex = SDL_CreateTexture(r_, s->format->format, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
        const auto* from = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(part.y) * s->pitch +
                           static_cast<ptrdiff_t>(part.x) * s->format->BytesPerPixel;
        if (tex && SDL_UpdateTexture(tex, nullptr, from, s->pitch) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
    } else {
        tex = SDL_CreateTextureFromSurface(r_, s);
    }
    if (!tex) return false;
    if (p.tex) dropPictureTexture(p.tex);
    p.tex = tex;
    p.opaque = s->format->Amask == 0;
    SDL_SetTextureBlendMode(tex, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    pictureTex_[tex] = p.opaque;
    madeFrom(p, made);
    if (part.set()) {
        p.w = part.w;
        p.h = part.h;
        p.winX = made.x + part.x;
        p.winY = made.y + part.y;
    }
    return true;
}

// A picture nobody decoded ahead, decoded here: the frame waits for it.
MadePicture SdlRenderer::decodeNow(const std::string& file, std::string& why) {
    if (MadePicture made = preload_->take(file)) return made;
    PictureRequest req{file, 0, 0, 1, fullSize_ ? 1.0f : estimate_.backdrop};
    if (auto it = learned_.find(file); it != learned_.end() && !fullSize_) {
        req.w = it->second.w;
        req.h = it->second.h;
        req.window = it->second.window;
    }
    ++stats_.decodes;
    browserPictures::countHere(true);
    log::debug("picture decoded at its first draw: " + file);
    return ImagePreload::decode(req, alphaFormat_, opaqueFormat_, why);
}

SdlRenderer::Picture* SdlRenderer::picture(const Sprite& s) {
    auto* slot = static_cast<SpriteSlot*>(s.backend.get());
    if (slot && slot->generation == generation_ && slot->epoch == epoch_) return static_cast<Picture*>(slot->picture);
    auto it = pictures_.find(s.file);
    if (it == pictures_.end()) {
        Picture p;
        p.file = s.file;
        p.srcW = s.width;
        p.srcH = s.height;
        std::string why = "missing";
        MadePicture made = s.placeholder ? MadePicture{} : decodeNow(s.file, why);
        if (!made) {
            // Reported once per file; the placeholder shows where it belongs.
            if (!s.placeholder) log::error("picture " + s.file + " (sprite \"" + s.id + "\") " + why);
            made.surface = makePlaceholderPicture();
            p.standIn = true;
        }
        const bool whole = made && made.x == 0 && made.y == 0 && made.surface->w == made.fullW &&
                           made.surface->h == made.fullH;
        if (whole && !p.standIn && !fullSize_ && made.surface->format->Amask == 0 &&
            4LL * made.fullW * made.fullH >= kWindowLeastBytes) {
            p.opaque = true;
            madeFrom(p, made);
            p.fresh = made;
        } else if (made) {
            if (!makeTexture(p, made, {})) log::warning("sprite \"" + s.id + "\" cannot be drawn: " + SDL_GetError());
            SDL_FreeSurface(made.surface);
        }
        it = pictures_.emplace(s.file, p).first;
    }
    if (slot && slot->generation == generation_) {
        slot->epoch = epoch_;
        slot->picture = &it->second;
    } else {
        s.backend = std::make_shared<SpriteSlot>(SpriteSlot{generation_, epoch_, &it->second});
    }
    return &it->second;
}

// The size the picture is drawn at, in pixels of the whole picture: along
// each edge of a rectangle, or from the area of a mesh.
void SdlRenderer::noteDrawn(Picture& p, const DrawVertex* v, int nv, const int* idx, int ni) {
    float w = 0, h = 0;
    UvRect shown{0, 0, 1, 1};
    if (nv == 4 && ni == 6 && v[0].uv.y == v[1].uv.y && v[0].uv.x == v[3].uv.x) {
        const float du = std::fabs(v[1].uv.x - v[0].uv.x), dv = std::fabs(v[3].uv.y - v[0].uv.y);
        if (du > 1e-4f && dv > 1e-4f) {
            w = (v[1].pos - v[0].pos).length() / du;
            h = (v[3].pos - v[0].pos).length() / dv;
        }
        // Where the screen's corners fall in the picture (the quad maps
        // linearly), cut to the quad: the part of the picture that shows.
        const Vec2 o = v[0].pos, e1 = v[1].pos - o, e2 = v[3].pos - o;
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) > 1e-6f) {
            const float su = v[1].uv.x - v[0].uv.x, sv = v[3].uv.y - v[0].uv.y;
            UvRect quad{std::min(v[0].uv.x, v[1].uv.x), std::min(v[0].uv.y, v[3].uv.y), std::max(v[0].uv.x, v[1].uv.x),
                        std::max(v[0].uv.y, v[3].uv.y)};
            UvRect screen{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Vec2 c : {Vec2{0, 0}, Vec2{static_cast<float>(outW_), 0}, Vec2{0, static_cast<float>(outH_)},
                                 Vec2{static_cast<float>(outW_), static_cast<float>(outH_)}}) {
                const Vec2 d = c - o;
                const float a = (d.x * e2.y - d.y * e2.x) / det, b = (e1.x * d.y - e1.y * d.x) / det;
                const float u = v[0].uv.x + a * su, t = v[0].uv.y + b * sv;
                screen = {std::min(screen.u0, u), std::min(screen.v0, t), std::max(screen.u1, u), std::max(screen.v1, t)};
            }
            shown = {std::max(quad.u0, screen.u0), std::max(quad.v0, screen.v0), std::min(quad.u1, screen.u1),
                     std::min(quad.v1, screen.v1)};
            if (shown.empty()) shown = {};
        }
    } else {
        p.meshDrawn = true;
    }
    p.frameShown.add(shown);
    if (w <= 0 || h <= 0) {
        double screen = 0, uv = 0;
        for (int k = 0; k + 2 < ni; k += 3) {
            const DrawVertex &a = v[idx[k]], &b = v[idx[k + 1]], &c = v[idx[k + 2]];
            screen += std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x));
            uv += std::fabs((b.uv.x - a.uv.x) * (c.uv.y - a.uv.y) - (b.uv.y - a.uv.y) * (c.uv.x - a.uv.x));
        }
        if (uv <= 1e-9 || p.srcW <= 0 || p.srcH <= 0) return;
        const double k = std::sqrt(screen / (uv * p.srcW * p.srcH));
        w = static_cast<float>(k * p.srcW);
        h = static_cast<float>(k * p.srcH);
    }
    // As the renderer sizes a copy's target: whole pixels, cut down.
    const int iw = std::min(static_cast<int>(w), maxMadeSide(p.srcW));
    const int ih = std::min(static_cast<int>(h), maxMadeSide(p.srcH));
    if (p.standIn || 4 * p.fullW < iw || 4 * p.fullH < ih) ++stats_.standIns;
    if (p.frameW == 0 && p.frameH == 0) drawn_.push_back(&p);
    p.frameW = std::max(p.frameW, std::max(iw, 1));
    p.frameH = std::max(p.frameH, std::max(ih, 1));
}

// The part of a backdrop to keep when `shown` of it is on the screen and it is
// made at `w` x `h`: none (all of it) unless that saves enough.
PictureWindow SdlRenderer::windowFor(const Picture& p, const UvRect& shown, int w, int h) const {
    if (!p.opaque || p.meshDrawn || shown.empty() || 4LL * w * h < kWindowLeastBytes) return {};
    const int x0 = std::max(0, static_cast<int>(std::floor(shown.u0 * w)) - kWindowMarginPx);
    const int y0 = std::max(0, static_cast<int>(std::floor(shown.v0 * h)) - kWindowMarginPx);
    const int x1 = std::min(w, static_cast<int>(std::ceil(shown.u1 * w)) + kWindowMarginPx);
    const int y1 = std::min(h, static_cast<int>(std::ceil(shown.v1 * h)) + kWindowMarginPx);
    if (x1 <= x0 || y1 <= y0) return {};
    if (static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0) > kWindowMostOfWhole * static_cast<float>(w) * h)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
bool holds(float a0, float a1, float b0, float b1, float slack) { return b0 >= a0 - slack && b1 <= a1 + slack; }
bool near(float a, float b, float slack) { return std::fabs(a - b) <= slack; }
}  // namespace

// After a frame: a picture drawn at one size for a few frames is made again at
// exactly that size; one whose size keeps changing, at the largest it was
// drawn, when that is well off. A backdrop that shows only in part keeps only
// that part once it has stood still a few frames, and is made again at once
// when more of it shows. The worker makes it; the old one draws meanwhile.
void SdlRenderer::resizePictures() {
    if (remaking_ > 0) {
        for (auto& [file, p] : pictures_) {
            if (!p.remaking) continue;
            bool waiting = false;
            const MadePicture made = preload_->takeIfReady(file, waiting);
            if (waiting) continue;
            p.remaking = false;
            --remaking_;
            if (!made) continue;
            if (makeTexture(p, made, {})) {
                p.drawnFrames = 0;
                p.maxW = p.maxH = 0;
            }
            SDL_FreeSurface(made.surface);
        }
    }
    for (Picture* pp : drawn_) {
        Picture& p = *pp;
        const int w = p.frameW, h = p.frameH;
        const UvRect shown = p.frameShown;
        p.frameW = p.frameH = 0;
        p.frameShown = {};
        if (w == p.lastW && h == p.lastH) {
            ++p.steady;
        } else {
            p.steady = 1;
            p.lastW = w;
            p.lastH = h;
        }
        const float px = 1.0f / static_cast<float>(std::max(1, std::max(w, h)));
        if (near(shown.u0, p.lastShown.u0, px) && near(shown.v0, p.lastShown.v0, px) &&
            near(shown.u1, p.lastShown.u1, px) && near(shown.v1, p.lastShown.v1, px)) {
            ++p.shownSteady;
        } else {
            p.shownSteady = 1;
            p.lastShown = shown;
        }
        p.maxW = std::max(p.maxW, w);
        p.maxH = std::max(p.maxH, h);
        ++p.drawnFrames;
        if (fullSize_ || p.standIn || p.remaking || !p.tex) continue;
        const UvRect win = p.window();
        const float slack = 0.5f / static_cast<float>(std::max(1, std::max(p.fullW, p.fullH)));
        const bool outgrown = p.windowed() && (p.meshDrawn || !holds(win.u0, win.u1, shown.u0, shown.u1, slack) ||
                                               !holds(win.v0, win.v1, shown.v0, shown.v1, slack));
        if (p.remakes >= kMaxRemakes && !outgrown) continue;
        int tw = 0, th = 0;
        if (p.steady >= kSteadyFrames) {
            if (w != p.fullW || h != p.fullH) tw = w, th = h;
        } else if (p.drawnFrames % kRestlessFrames == 0) {
            const auto off = [](int want, int have) { return std::abs(want - have) > have / 20; };
            if (off(p.maxW, p.fullW) || off(p.maxH, p.fullH)) tw = p.maxW, th = p.maxH;
        }
        if (tw > 0) {
            // Drawn very small, a picture is mostly on its way in or out (a
            // scale from 0): it keeps at least half its size on this screen,
            // so growing back draws it from itself, not from a few pixels
            // stretched into a flat block.
            const float least = 0.5f * (p.opaque ? estimate_.backdrop : estimate_.picture);
            tw = std::max(tw, std::min(maxMadeSide(p.srcW), static_cast<int>(std::ceil(least * p.srcW))));
            th = std::max(th, std::min(maxMadeSide(p.srcH), static_cast<int>(std::ceil(least * p.srcH))));
            if (tw == p.fullW && th == p.fullH) tw = th = 0;
        }
        const int mw = tw > 0 ? tw : p.fullW, mh = tw > 0 ? th : p.fullH;
        PictureWindow want;
        if (outgrown && p.remakes >= kMaxRemakes) {
            want = {};  // out of second tries: all of it, for good
        } else if (outgrown) {
            UvRect both = win;
            both.add(shown);
            want = windowFor(p, both, mw, mh);
        } else if (p.shownSteady >= kSteadyFrames) {
            want = windowFor(p, shown, mw, mh);
        } else if (p.windowed()) {
            continue;  // moving: keep the part it has until it settles
        }
        if (tw <= 0 && !outgrown) {
            // The same size: made again only to keep a part that is much smaller.
            const long long now = static_cast<long long>(p.w) * p.h;
            const long long then = want.set() ? static_cast<long long>(want.w) * want.h : now;
            if (!want.set() || then * 5 > now * 4) continue;
        }
        if (tw <= 0) tw = p.fullW, th = p.fullH;
        learned_[p.file] = {tw, th, want};
        PictureRequest req{p.file, tw, th};
        req.window = want;
        if (!preload_->decodesAside()) {
            // No worker to make it meanwhile: a backdrop whose kept part no
            // longer covers what shows (the screen turned or grew) is made
            // again here, at once; a better size alone waits for the next scene.
            if (!outgrown) continue;
            ++p.remakes;
            std::string why;
            if (const MadePicture made = ImagePreload::decode(req, alphaFormat_, opaqueFormat_, why)) {
                ++stats_.decodes;
                browserPictures::countHere(true);
                if (makeTexture(p, made, {})) {
                    p.drawnFrames = 0;
                    p.maxW = p.maxH = 0;
                }
                SDL_FreeSurface(made.surface);
            }
            continue;
        }
        preload_->start(std::vector<PictureRequest>{req});
        p.remaking = true;
        ++p.remakes;
        ++remaking_;
    }
    drawn_.clear();
}

namespace {
void collectSprites(const GameObject& obj, std::unordered_set<std::string>& out) {
    for (const auto& c : obj.components()) {
        if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()); r && r->sprite) out.insert(r->sprite->file);
        else if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->sprite) out.insert(i->sprite->file);
        else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()); p && p->sprite) out.insert(p->sprite->file);
        else if (auto* a = dynamic_cast<const FrameAnimator*>(c.get()))
            for (const Sprite* f : a->frames)
                if (f) out.insert(f->file);
    }
    for (const auto& ch : obj.children()) collectSprites(*ch, out);
}
}  // namespace

// A new scene: keep what it names, what the scene coming after it names, and
// what objects kept across the load hold; release the rest.
void SdlRenderer::sceneChanged(World& world) {
    std::unordered_set<std::string> keep;
    for (const std::string& f : world.assets().spriteFilesOf(world.activeSceneName())) keep.insert(f);
    if (!world.preparedScene().empty())
        for (const std::string& f : world.assets().spriteFilesOf(world.preparedScene())) keep.insert(f);
    collectSprites(world.persistentRoot(), keep);
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        Picture& p = it->second;
        if (keep.count(it->first)) {
            p.remakes = 0;
            ++it;
            continue;
        }
        if (p.remaking) --remaking_;
        if (p.tex) dropPictureTexture(p.tex);
        if (p.fresh) SDL_FreeSurface(p.fresh.surface);
        // A picture drawn since the last frame (a snapshot between frames)
        // is still on the list of those to size.
        std::erase(drawn_, &p);
        it = pictures_.erase(it);
        ++epoch_;
    }
    preload_->discardExcept(keep);
}

// Decodes the coming scene's pictures on the worker, at the size each was last
// wanted on this screen, or the camera's estimate.
void SdlRenderer::prepare(World& world, const std::string& scene) {
    preparing_ = scene;
    preparingFiles_.clear();
    std::vector<PictureRequest> ahead;
    const Estimate guess = fullSize_ ? Estimate{} : estimatedScales(world);
    for (const std::string& f : world.assets().spriteFilesOf(scene)) {
        if (pictures_.count(f)) continue;
        PictureRequest r{f, 0, 0, guess.picture, guess.backdrop};
        if (auto it = learned_.find(f); it != learned_.end() && !fullSize_) {
            r.w = it->second.w;
            r.h = it->second.h;
            r.window = it->second.window;
        }
        preparingFiles_.push_back(r.file);
        ahead.push_back(std::move(r));
    }
    preload_->start(ahead);
}

bool SdlRenderer::picturesReady(const std::string& scene) const {
    if (scene != preparing_) return true;
    for (const std::string& f : preparingFiles_)
        if (preload_->pending(f)) return false;
    return true;
}

// The draw of a picture that keeps only a part of itself, in that part's own
// coordinates; a quad is cut to the part (what lies past it waits for the
// picture to be made again). Null when nothing of it is left.
const DrawVertex* SdlRenderer::cutToWindow(const Picture& p, const DrawVertex* v, int nv, int ni) {
    const UvRect win = p.window();
    cutVerts_.assign(v, v + nv);
    const bool quad = nv == 4 && ni == 6 && v[0].uv.y == v[1].uv.y && v[0].uv.x == v[3].uv.x &&
                      v[0].uv.x != v[1].uv.x && v[0].uv.y != v[3].uv.y;
    if (quad) {
        const float ua = v[0].uv.x, ub = v[1].uv.x, va = v[0].uv.y, vb = v[3].uv.y;
        const float cu0 = std::clamp(ua, win.u0, win.u1), cu1 = std::clamp(ub, win.u0, win.u1);
        const float cv0 = std::clamp(va, win.v0, win.v1), cv1 = std::clamp(vb, win.v0, win.v1);
        if (cu0 == cu1 || cv0 == cv1) return nullptr;
        const Vec2 o = v[0].pos, e1 = v[1].pos - o, e2 = v[3].pos - o;
        const auto at = [&](float u, float t) { return o + e1 * ((u - ua) / (ub - ua)) + e2 * ((t - va) / (vb - va)); };
        const float us[4] = {cu0, cu1, cu1, cu0}, ts[4] = {cv0, cv0, cv1, cv1};
        for (int k = 0; k < 4; ++k) {
            cutVerts_[static_cast<size_t>(k)].pos = at(us[k], ts[k]);
            cutVerts_[static_cast<size_t>(k)].uv = {us[k], ts[k]};
        }
    }
    const float sx = static_cast<float>(p.fullW) / static_cast<float>(p.w), sy = static_cast<float>(p.fullH) / static_cast<float>(p.h);
    for (DrawVertex& d : cutVerts_) d.uv = {(d.uv.x - win.u0) * sx, (d.uv.y - win.v0) * sy};
    return cutVerts_.data();
}

SDL_Texture* SdlRenderer::dotTexture() {
    if (dot_) return dot_;
    const int n = 32;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surf) return nullptr;
    auto* px = static_cast<Uint8*>(surf->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            Uint8* p = px + y * surf->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = byte(clamp01((1.0f - d) * 3.0f));  // round with a soft rim
        }
    dot_ = SDL_CreateTextureFromSurface(r_, surf);
    SDL_FreeSurface(surf);
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
    return dot_;
}

TTF_Font* SdlRenderer::font(const std::string& file, int px) {
    const std::string key = file + '@' + std::to_string(px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) log::warning("font " + file + " cannot be opened: " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

void SdlRenderer::render(World& world) {
    stats_ = {};
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    // A window narrower than the game shows it on a band across its middle;
    // the clear colour (SDL clears the whole target) fills the bars.
    const bool band = w == world.windowWidth() && h == world.windowHeight() &&
                      (world.screenWidth != w || world.screenHeight != h);
    if (band) {
        const SDL_Rect vp{world.screenLeft(), h - world.screenBottom() - world.screenHeight, world.screenWidth,
                          world.screenHeight};
        SDL_RenderSetViewport(r_, &vp);
        w = world.screenWidth;
        h = world.screenHeight;
    } else if (banded_) {
        SDL_RenderSetViewport(r_, nullptr);
    }
    banded_ = band;
    if ((w != outW_ || h != outH_) && outW_ > 0) {
        // Sizes learned on the old screen are only a first guess now.
        learned_.clear();
        for (auto& [f, p] : pictures_) p.remakes = 0;
    }
    outW_ = w;
    outH_ = h;
    if (world.sceneLoads() != loadsSeen_) {
        loadsSeen_ = world.sceneLoads();
        sceneChanged(world);
    }
    estimate_ = estimatedScales(world);
    if (world.prepares() != preparesSeen_) {
        preparesSeen_ = world.prepares();
        prepare(world, world.preparedScene());
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    drawFrame(world, *this, scratch_);
    flush();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < frame_ - kTextKeepFrames) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    resizePictures();
    releaseIdleMeshes();
    releaseIdleTurned();
    stats_.textures = static_cast<int>(pictures_.size());
}

void SdlRenderer::clear(Color c) {
    flush();
    SDL_SetRenderDrawColor(r_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(r_);
}

void SdlRenderer::triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) {
    SDL_Texture* tex = nullptr;
    if (sprite == dotSprite()) {
        tex = dotTexture();
        if (!tex) return;
    } else if (sprite) {
        Picture* p = picture(*sprite);
        if (!p->tex && !p->fresh) {  // a picture that failed to load draws nothing, not a white box
            ++stats_.standIns;
            return;
        }
        noteDrawn(*p, v, nv, idx, ni);
        if (p->fresh) {
            const PictureWindow part = windowFor(*p, p->frameShown, p->fullW, p->fullH);
            if (part.set()) learned_[p->file] = {p->fullW, p->fullH, part};  // next time it is decoded so
            if (!makeTexture(*p, p->fresh, part)) log::warning("picture " + p->file + " cannot be drawn: " + SDL_GetError());
            SDL_FreeSurface(p->fresh.surface);
            p->fresh = {};
            if (!p->tex) return;
        }
        tex = p->tex;
        if (p->windowed()) {
            v = cutToWindow(*p, v, nv, ni);
            if (!v) return;
        }
    }
    add(tex, v, nv, idx, ni);
}

bool SdlRenderer::copyQuad(SDL_Texture* tex, const DrawVertex* v) {
    // A textured rectangle (any rotation, any flip, one colour) goes through
    // SDL_RenderCopyExF: exact texel mapping, and the software renderer's blit
    // instead of its triangle filler, which drifts on large pictures.
    const Vec2 o = v[0].pos, e1 = v[1].pos - v[0].pos, e2 = v[3].pos - v[0].pos;
    const float l1 = e1.length(), l2 = e2.length();
    if (l1 < 1e-3f || l2 < 1e-3f) return true;  // nothing to see
    const Vec2 far = o + e1 + e2;
    const float tol = 0.02f;
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > tol * l1 * l2) return false;  // sheared
    if (std::fabs(far.x - v[2].pos.x) > 0.05f || std::fabs(far.y - v[2].pos.y) > 0.05f) return false;
    for (int k = 1; k < 4; ++k)
        if (!(v[k].color == v[0].color)) return false;
    // The texture must run along the edges: u along e1, v along e2.
    if (v[0].uv.y != v[1].uv.y || v[0].uv.x != v[3].uv.x || v[2].uv.x != v[1].uv.x || v[2].uv.y != v[3].uv.y) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const float u0 = std::min(v[0].uv.x, v[1].uv.x), u1 = std::max(v[0].uv.x, v[1].uv.x);
    const float w0 = std::min(v[0].uv.y, v[3].uv.y), w1 = std::max(v[0].uv.y, v[3].uv.y);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(w0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((w1 - w0) * th))};
    if (src.w <= 0 || src.h <= 0) return true;
    // In SDL's y-down space, which way the edges run decides the flips.
    const Vec2 a{e1.x, -e1.y}, b{-e2.x, e2.y};  // screen x-edge, and the edge from top to bottom
    const bool uForward = v[1].uv.x > v[0].uv.x;   // along e1 the picture goes left to right
    const bool vDownward = v[3].uv.y < v[0].uv.y;  // along e2 the picture goes bottom to top
    const float cross = a.x * b.y - a.y * b.x;     // < 0: mirrored
    int flip = SDL_FLIP_NONE;
    if (!uForward) flip ^= SDL_FLIP_HORIZONTAL;
    if (!vDownward) flip ^= SDL_FLIP_VERTICAL;
    if (cross < 0) flip ^= SDL_FLIP_VERTICAL;
    const double angle = std::atan2(a.y, a.x) * 180.0 / 3.14159265358979323846;
    const Vec2 centre = o + (e1 + e2) * 0.5f;
    SDL_FRect dst{centre.x - l1 * 0.5f, static_cast<float>(outH_) - centre.y - l2 * 0.5f, l1, l2};
    // A picture made at its drawn size lands within a pixel of it: copied one
    // to one. The software renderer cuts the size to whole pixels, so 1499.99
    // would be a scaled copy, which across the screen's edge goes through a
    // temporary surface as large as the whole copy, every frame.
    if (angle == 0.0 && std::fabs(l1 - static_cast<float>(src.w)) < 1.0f && std::fabs(l2 - static_cast<float>(src.h)) < 1.0f)
        dst = {dst.x, dst.y, static_cast<float>(src.w), static_cast<float>(src.h)};
    flush();
    // An opaque picture (the backgrounds) rests in copy mode and is blended
    // only while it is faded or turned: the software renderer's blend is most
    // of a frame's cost, and its mode is not switched back and forth each frame.
    const bool turned = angle != 0.0 || flip != SDL_FLIP_NONE;
    if (turned && pictureTex_.count(tex) && !opaquePicture(tex) && turnedCopy(tex, src, dst, angle, flip, v[0].color)) {
        ++stats_.drawCalls;
        stats_.triangles += 2;
        return true;
    }
    const bool blendOpaque = opaquePicture(tex) && (byte(v[0].color.a) < 255 || angle != 0.0);
    if (blendOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, byte(v[0].color.r), byte(v[0].color.g), byte(v[0].color.b));
    SDL_SetTextureAlphaMod(tex, byte(v[0].color.a));
    // Upright and unflipped goes by the plain copy: the software renderer's
    // turned copy makes a turned duplicate of the picture even at angle 0.
    if (angle == 0.0 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(r_, tex, &src, &dst);
    else SDL_RenderCopyExF(r_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    if (blendOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    return true;
}

void SdlRenderer::add(SDL_Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (tex && nv == 4 && ni == 6 && std::equal(idx, idx + 6, kQuad) && copyQuad(tex, v)) return;
    if (tex != batchTex_) flush();
    batchTex_ = tex;
    const int base = static_cast<int>(batchVerts_.size());
    for (int i = 0; i < nv; ++i) {
        SDL_Vertex sv;
        sv.position = {v[i].pos.x, static_cast<float>(outH_) - v[i].pos.y};
        sv.color = {byte(v[i].color.r), byte(v[i].color.g), byte(v[i].color.b), byte(v[i].color.a)};
        sv.tex_coord = {v[i].uv.x, v[i].uv.y};
        batchVerts_.push_back(sv);
    }
    for (int i = 0; i < ni; ++i) batchIdx_.push_back(base + idx[i]);
}

void SdlRenderer::flush() {
    if (!batchVerts_.empty() && !batchIdx_.empty()) {
        const bool opaque = batchTex_ && opaquePicture(batchTex_);  // meshes blend at their edges
        if (opaque) SDL_SetTextureBlendMode(batchTex_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r_, batchTex_, batchVerts_.data(), static_cast<int>(batchVerts_.size()), batchIdx_.data(),
                           static_cast<int>(batchIdx_.size()));
        if (opaque) SDL_SetTextureBlendMode(batchTex_, SDL_BLENDMODE_NONE);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(batchIdx_.size() / 3);
    }
    batchVerts_.clear();
    batchIdx_.clear();
}

void SdlRenderer::text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) {
    if (!ttfReady_) return;
    const Vec3 ux = toScreen.applyVector({1, 0, 0});
    const float ppu = std::sqrt(ux.x * ux.x + ux.y * ux.y);  // screen pixels per local unit
    if (ppu <= 0 || t.fontSize <= 0) return;
    const float exactPx = t.fontSize * ppu;
    if (exactPx < 2) return;
    const int px = std::min(quantizedPx(exactPx), 512);
    const float pxPerFont = static_cast<float>(px) / t.fontSize;  // texture pixels per local unit
    const int outlinePx = t.outline > 0 ? std::max(1, static_cast<int>(std::lround(t.outline * pxPerFont))) : 0;
    const int wrap = rectSize.x > 0 ? static_cast<int>(std::floor(rectSize.x * pxPerFont)) : 0;
    const std::string& file = t.font ? t.font->file : fontFile_;
    if (file.empty()) return;

    std::string key = file;
    key += '|' + std::to_string(px) + '|' + std::to_string(outlinePx) + '|' + std::to_string(wrap) + '|' +
           std::to_string(static_cast<int>(t.alignment)) + '|';
    key += t.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTex tt;
        if (TTF_Font* f = font(file, px)) {
            const int align = t.alignment == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                              : t.alignment == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER;
            TTF_SetFontWrappedAlign(f, align);
            const SDL_Color white{255, 255, 255, 255};
            auto make = [&](int outline, SDL_Texture*& tex, int& w, int& h) {
                TTF_SetFontOutline(f, outline);
                SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), white, static_cast<Uint32>(wrap));
                TTF_SetFontOutline(f, 0);
                if (!s) return;
                tex = SDL_CreateTextureFromSurface(r_, s);
                w = s->w;
                h = s->h;
                SDL_FreeSurface(s);
                if (tex) {
                    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
                }
            };
            make(0, tt.fill, tt.w, tt.h);
            if (outlinePx > 0) make(outlinePx, tt.outline, tt.ow, tt.oh);
            tt.outlinePx = outlinePx;
        }
        it = texts_.emplace(std::move(key), tt).first;
    }
    TextTex& tt = it->second;
    tt.lastUsed = frame_;
    ++stats_.texts;
    if (!tt.fill) return;

    const float wl = tt.w / pxPerFont, hl = tt.h / pxPerFont;
    float x0 = rectMin.x + (rectSize.x - wl) * 0.5f;
    if (t.alignment == TextAlign::Left) x0 = rectMin.x;
    else if (t.alignment == TextAlign::Right) x0 = rectMin.x + rectSize.x - wl;
    const float y0 = rectMin.y + (rectSize.y - hl) * 0.5f;

    auto drawQuad = [&](SDL_Texture* tex, Vec2 lo, Vec2 size, Color c) {
        const Vec2 corners[4] = {lo, {lo.x + size.x, lo.y}, lo + size, {lo.x, lo.y + size.y}};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        DrawVertex v[4];
        for (int k = 0; k < 4; ++k) {
            const Vec3 p = toScreen.apply({corners[k].x, corners[k].y, 0});
            v[k] = {{p.x, p.y}, uvs[k], c};
        }
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        add(tex, v, 4, idx, 6);
    };
    if (tt.outline) {
        const float o = tt.outlinePx / pxPerFont;
        Color oc = t.outlineColor;
        oc.a *= t.color.a;
        drawQuad(tt.outline, {x0 - o, y0 - o}, {tt.ow / pxPerFont, tt.oh / pxPerFont}, oc);
    }
    drawQuad(tt.fill, {x0, y0}, {wl, hl}, t.color);
}

// The objects' picture is cut to where they fall, parts past the screen's edge included.
bool SdlRenderer::cutFor(const DrawRecording& drawn, Cut& cut) {
    constexpr float kMaxSide = 4096;
    const float x0 = std::floor(drawn.lo().x) - 1, y0 = std::floor(drawn.lo().y) - 1;
    cut.w = static_cast<int>(std::min(kMaxSide, std::ceil(drawn.hi().x) + 1 - x0));
    cut.h = static_cast<int>(std::min(kMaxSide, std::ceil(drawn.hi().y) + 1 - y0));
    cut.shift = {-x0, -y0};
    return cut.w > 2 && cut.h > 2;
}

SDL_Surface* SdlRenderer::drawObjects(World& world, GameObject& root) {
    Affine w2s;
    if (!worldToScreen(world, w2s)) return nullptr;
    DrawRecording drawn;
    cb::drawObjects(world, root, w2s, drawn, scratch_);
    Cut cut;
    if (!cutFor(drawn, cut)) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, cut.w, cut.h);
    if (!target) return nullptr;
    flush();
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    const int screenH = outH_;
    SDL_Surface* out = nullptr;
    if (SDL_SetRenderTarget(r_, target) == 0) {
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        outH_ = cut.h;
        drawn.replay(*this, cut.shift, 1, DrawRecording::Sprites::Originals);
        flush();
        out = SDL_CreateRGBSurfaceWithFormat(0, cut.w, cut.h, 32, SDL_PIXELFORMAT_ABGR8888);
        if (out && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, out->pixels, out->pitch) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
    }
    outH_ = screenH;
    SDL_SetRenderTarget(r_, before);
    SDL_DestroyTexture(target);
    return out;
}

LaterPicture SdlRenderer::drawObjectsLater(World& world, GameObject& root) {
#if defined(CB_NO_THREADS)
    // No worker to make it on: this renderer draws it now, faster than a software one would.
    return FrameRenderer::drawObjectsLater(world, root);
#else
    Affine w2s;
    if (!worldToScreen(world, w2s)) return {};
    auto drawn = std::make_shared<DrawRecording>();
    cb::drawObjects(world, root, w2s, *drawn, scratch_);
    // Texts and masks are the game's own objects: drawn here, now.
    if (!drawn->standsAlone()) return FrameRenderer::drawObjectsLater(world, root);
    Cut cut;
    if (!cutFor(*drawn, cut)) return {};
    return {cut.w, cut.h, [drawn, cut](int maxSide) { return drawAlone(*drawn, cut, maxSide); }};
#endif
}

// On any thread: a software renderer of its own, into a surface of its own,
// drawn at the size wanted rather than drawn whole and scaled down after.
SDL_Surface* SdlRenderer::drawAlone(const DrawRecording& drawn, const Cut& cut, int maxSide) {
    const int big = std::max(cut.w, cut.h);
    const float k = maxSide > 0 && big > maxSide ? static_cast<float>(maxSide) / static_cast<float>(big) : 1.0f;
    const int w = std::max(1, static_cast<int>(static_cast<float>(cut.w) * k));
    const int h = std::max(1, static_cast<int>(static_cast<float>(cut.h) * k));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* soft = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
    if (!soft) {
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    {
        SdlRenderer r(soft, Alone{});
        r.outW_ = w;
        r.outH_ = h;
        SDL_SetRenderDrawColor(soft, 0, 0, 0, 0);
        SDL_RenderClear(soft);
        drawn.replay(r, cut.shift, k, DrawRecording::Sprites::Copies);
        r.flush();
        SDL_RenderFlush(soft);
    }
    SDL_DestroyRenderer(soft);
    return out;
}

SDL_Surface* SdlRenderer::readPixels() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    // Reading goes by the viewport: the whole window, bars and all, is wanted.
    SDL_Rect vp;
    SDL_RenderGetViewport(r_, &vp);
    SDL_RenderSetViewport(r_, nullptr);
    const int read = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch);
    if (banded_) SDL_RenderSetViewport(r_, &vp);
    if (read != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace cb

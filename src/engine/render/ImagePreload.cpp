#include "engine/render/ImagePreload.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/PictureFile.h"
#include "engine/render/internal/BrowserPictures.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/internal/PictureStretch.h"

namespace cb {

// The formats most renderers make textures of, until the renderer says its own.
ImagePreload::ImagePreload() : withAlpha_(SDL_PIXELFORMAT_ARGB8888), opaque_(SDL_PIXELFORMAT_RGB888) {}

// The worker must be joined first, since destroying a joinable std::thread ends the program.
ImagePreload::~ImagePreload() { clear(); }

// Takes effect from the next picture the worker picks up; finished ones keep their format.
void ImagePreload::setFormats(uint32_t withAlpha, uint32_t opaque) {
    std::lock_guard lock(m_);
    withAlpha_ = withAlpha;
    opaque_ = opaque;
}

namespace {

// The window [x, x + w) x [y, y + h) of the picture `raw` made at `fullW` x
// `fullH`, converting only the file pixels that window reads. The file's
// pixels are freed (and `raw` cleared) as soon as those are copied out.
SDL_Surface* decodeWindow(SDL_Surface*& raw, uint32_t format, int fullW, int fullH, const PictureWindow& win) {
    int sx0 = 0, sx1 = 0, sy0 = 0, sy1 = 0;
    stretchSourceSpan(raw->w, fullW, win.x, win.w, sx0, sx1);
    stretchSourceSpan(raw->h, fullH, win.y, win.h, sy0, sy1);
    SDL_Surface* part = nullptr;
    // Palette pictures (the shipped backdrops) are looked up as they are copied.
    if (raw->format->BytesPerPixel >= 3 || (raw->format->palette && raw->format->BitsPerPixel == 8)) {
        const SDL_Rect from{sx0, sy0, sx1 - sx0, sy1 - sy0};
        part = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, format);
        if (part) {
            SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
            if (SDL_BlitSurface(raw, &from, part, nullptr) != 0) {
                SDL_FreeSurface(part);
                part = nullptr;
            }
        }
    }
    if (!part) return nullptr;
    const int fileW = raw->w, fileH = raw->h;
    SDL_FreeSurface(raw);
    raw = nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, win.w, win.h, 32, format);
    if (out) stretchWindow(part, sx0, sy0, fileW, fileH, fullW, fullH, win.x, win.y, out);
    SDL_FreeSurface(part);
    return out;
}

}  // namespace

bool ImagePreload::plan(const PictureRequest& p, int fileW, int fileH, bool alpha, uint32_t withAlpha, uint32_t opaque,
                        PicturePlan& out) {
    if (fileW <= 0 || fileH <= 0) return false;
    out.format = alpha ? withAlpha : opaque;
    out.alpha = alpha;
    int w = p.w, h = p.h;
    if (w <= 0 || h <= 0) {
        const float most = static_cast<float>(kMaxUpscaleNum) / kMaxUpscaleDen;
        const float s = !alpha && p.opaqueScale > 0 ? std::clamp(p.opaqueScale, 0.0f, most) : std::clamp(p.scale, 0.0f, 1.0f);
        w = static_cast<int>(std::lround(fileW * s));
        h = static_cast<int>(std::lround(fileH * s));
    }
    // Two pixels a side at least: a linear stretch of a one-pixel side reads
    // past it.
    out.w = std::clamp(w, std::min(2, fileW), maxMadeSide(fileW));
    out.h = std::clamp(h, std::min(2, fileH), maxMadeSide(fileH));
    PictureWindow win = p.window;
    if (win.set()) {
        win.x = std::clamp(win.x, 0, out.w - 1);
        win.y = std::clamp(win.y, 0, out.h - 1);
        win.w = std::min(win.w, out.w - win.x);
        win.h = std::min(win.h, out.h - win.y);
        if (win.w == out.w && win.h == out.h) win = {};
    }
    out.window = win;
    return true;
}

MadePicture ImagePreload::decode(const PictureRequest& p, uint32_t withAlpha, uint32_t opaque, std::string& why) {
    SDL_Surface* raw = decodePicture(p.file, why);
    if (!raw) return {};
    // A picture without an alpha channel stays without one: the renderer
    // copies those instead of blending them.
    PicturePlan made;
    plan(p, raw->w, raw->h, raw->format->Amask != 0 || SDL_HasColorKey(raw), withAlpha, opaque, made);
    const uint32_t format = made.format;
    const int w = made.w, h = made.h;
    const PictureWindow win = made.window;
    if (win.set()) {
        SDL_Surface* part = decodeWindow(raw, format, w, h, win);
        if (part) return {part, w, h, win.x, win.y};
        if (!raw) {
            why = std::string("cannot be decoded: ") + SDL_GetError();
            return {};
        }
    }
    SDL_Surface* converted = raw->format->format == format ? raw : SDL_ConvertSurfaceFormat(raw, format, 0);
    if (converted != raw) SDL_FreeSurface(raw);
    if (!converted) return {};
    if (w == converted->w && h == converted->h) return {converted, w, h, 0, 0};
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (sized && SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) != 0) {
        SDL_FreeSurface(sized);
        sized = nullptr;
    }
    if (!sized) return {converted, converted->w, converted->h, 0, 0};  // drawn scaled, as it would be without this
    SDL_FreeSurface(converted);
    return {sized, w, h, 0, 0};
}

void ImagePreload::freeSurface(SDL_Surface* s) {
    if (s) SDL_FreeSurface(s);
}

bool ImagePreload::queued(const std::string& file) const {
    return busy_ == file ||
           std::any_of(queue_.begin(), queue_.end(), [&](const PictureRequest& q) { return q.file == file; }) ||
           std::any_of(aside_.begin(), aside_.end(), [&](const Aside& a) { return a.request.file == file; });
}

bool ImagePreload::busy() {
    std::lock_guard lock(m_);
    return !queue_.empty() || !aside_.empty() || !busy_.empty();
}

bool ImagePreload::decodesAside() {
#if defined(CB_NO_THREADS)
    return browserPictures::available();
#else
    return true;
#endif
}

namespace {

// At most this many pictures wait on the page's worker at once: each keeps
// its pixels in the page until it is taken in.
constexpr size_t kMostAside = 8;

browserPictures::Job jobFor(const PictureRequest& p, const PicturePlan& made) {
    browserPictures::Job job;
    job.file = p.file;
    job.w = made.w;
    job.h = made.h;
    const bool part = made.window.set();
    job.x = part ? made.window.x : 0;
    job.y = part ? made.window.y : 0;
    job.cw = part ? made.window.w : made.w;
    job.ch = part ? made.window.h : made.h;
    job.format = made.format;
    job.opaque = !made.alpha;
    return job;
}

}  // namespace

// Hands queued pictures to the page's worker, in order, while it takes them.
// One it cannot take (a file refused by its header, a format the worker does
// not make) stays first in the queue and is decoded here, which says why.
void ImagePreload::sendAside() {
    while (aside_.size() < kMostAside && !queue_.empty() && browserPictures::available()) {
        const PictureRequest& p = queue_.front();
        int fileW = 0, fileH = 0;
        PicturePlan made;
        if (readPictureSize(p.file, fileW, fileH) != PictureTrouble::None ||
            !plan(p, fileW, fileH, pictureHasAlpha(p.file), withAlpha_, opaque_, made))
            return;
        const int ticket = browserPictures::start(jobFor(p, made));
        if (ticket == 0) return;
        aside_.push_back({p, ticket, made});
        queue_.pop_front();
    }
}

void ImagePreload::decodeHere(const PictureRequest& p, bool atDraw) {
    std::string why;  // the renderer asks again and reports it
    const MadePicture s = decode(p, withAlpha_, opaque_, why);
    browserPictures::countHere(atDraw);
    if (auto old = done_.find(p.file); old != done_.end()) freeSurface(old->second.surface);
    done_[p.file] = s;
}

// The worker's pixels of a picture, or, while it still decodes or when it
// failed, the picture decoded here.
void ImagePreload::takeInAside(std::deque<Aside>::iterator it, bool atDraw) {
    const Aside a = *it;
    aside_.erase(it);
    MadePicture made;
    if (browserPictures::state(a.ticket) == 1) {
        const browserPictures::Job job = jobFor(a.request, a.plan);
        if (SDL_Surface* s = browserPictures::take(a.ticket, job)) made = {s, a.plan.w, a.plan.h, job.x, job.y};
    } else {
        browserPictures::drop(a.ticket);
    }
    if (!made) {
        decodeHere(a.request, atDraw);
        return;
    }
    if (auto old = done_.find(a.request.file); old != done_.end()) freeSurface(old->second.surface);
    done_[a.request.file] = made;
}

void ImagePreload::start(const std::vector<std::string>& files) {
    std::vector<PictureRequest> pictures;
    pictures.reserve(files.size());
    for (const std::string& f : files) pictures.push_back({f});
    start(pictures);
}

void ImagePreload::start(const std::vector<PictureRequest>& pictures) {
    std::lock_guard lock(m_);
    for (const PictureRequest& p : pictures) {
        if (p.file.empty() || done_.count(p.file) || queued(p.file)) continue;
        queue_.push_back(p);
    }
#if defined(CB_NO_THREADS)
    sendAside();  // the page's worker, where there is one
    return;       // else decoded between frames (decodeNext), or at the first draw
#endif
    if (queue_.empty()) return;
    if (!running_) {
        if (worker_.joinable()) worker_.join();  // a worker that ran dry earlier
        stop_ = false;
        running_ = true;
        worker_ = std::thread([this] { work(); });
    }
    cv_.notify_all();
}

void ImagePreload::work() {
    std::unique_lock lock(m_);
    while (!stop_ && !queue_.empty()) {
        const PictureRequest p = queue_.front();
        queue_.pop_front();
        // Set under the same lock as the pop, so queued never misses the file in between.
        busy_ = p.file;
        const uint32_t withAlpha = withAlpha_, opaque = opaque_;
        // Decoding is slow, and other callers can use the queue meanwhile.
        lock.unlock();
        std::string why;  // the renderer asks again and reports it
        const MadePicture s = decode(p, withAlpha, opaque, why);
        lock.lock();
        busy_.clear();
        if (auto old = done_.find(p.file); old != done_.end()) freeSurface(old->second.surface);
        // A failed decode is stored as an empty result, which take hands on like any other.
        done_[p.file] = s;
        cv_.notify_all();
    }
    running_ = false;
    cv_.notify_all();
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text; a thread SDL did not start must free it
}

bool ImagePreload::decodeNext() {
#if defined(CB_NO_THREADS)
    sendAside();
    for (auto it = aside_.begin(); it != aside_.end(); ++it) {
        if (browserPictures::state(it->ticket) == 0) continue;
        takeInAside(it, false);
        sendAside();
        return true;
    }
    // What the worker could not take, or everything without one.
    if (queue_.empty() || aside_.size() >= kMostAside) return false;
    const PictureRequest p = queue_.front();
    queue_.pop_front();
    decodeHere(p, false);
    return true;
#else
    return false;
#endif
}

MadePicture ImagePreload::take(const std::string& file) {
#if defined(CB_NO_THREADS)
    // Still queued or on the page's worker: decoded now, as the worker thread
    // would have been waited for.
    if (auto it = std::find_if(aside_.begin(), aside_.end(), [&](const Aside& a) { return a.request.file == file; });
        it != aside_.end())
        takeInAside(it, true);
    if (auto it = std::find_if(queue_.begin(), queue_.end(), [&](const PictureRequest& q) { return q.file == file; });
        it != queue_.end()) {
        const PictureRequest p = *it;
        queue_.erase(it);
        decodeHere(p, true);
    }
#endif
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !queued(file) || stop_; });
    auto it = done_.find(file);
    if (it == done_.end()) return {};
    const MadePicture s = it->second;
    done_.erase(it);
    return s;
}

MadePicture ImagePreload::takeIfReady(const std::string& file, bool& waiting) {
    std::lock_guard lock(m_);
    // Tells a picture still on its way from one that is not coming, as both return an empty
    // result.
    waiting = queued(file);
    if (waiting) return {};
    auto it = done_.find(file);
    if (it == done_.end()) return {};
    const MadePicture s = it->second;
    done_.erase(it);
    return s;
}

void ImagePreload::waitIdle() {
#if defined(CB_NO_THREADS)
    while (!aside_.empty()) takeInAside(aside_.begin(), false);
    while (!queue_.empty()) {
        const PictureRequest p = queue_.front();
        queue_.pop_front();
        decodeHere(p, false);
    }
#endif
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return (queue_.empty() && busy_.empty()) || stop_; });
}

void ImagePreload::clear() {
    std::thread w;
    {
        std::lock_guard lock(m_);
        stop_ = true;
        queue_.clear();
        for (const Aside& a : aside_) browserPictures::drop(a.ticket);
        aside_.clear();
        w = std::move(worker_);
    }
    cv_.notify_all();
    if (w.joinable()) w.join();
    std::lock_guard lock(m_);
    for (auto& [f, s] : done_) freeSurface(s.surface);
    done_.clear();
    running_ = false;
    stop_ = false;
}

}  // namespace cb

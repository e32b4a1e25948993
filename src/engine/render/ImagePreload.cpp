#include "engine/render/ImagePreload.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/PictureDecode.h"

namespace cb {

ImagePreload& ImagePreload::shared() {
    static ImagePreload p;
    return p;
}

// The formats most renderers make textures of, until the renderer says its own.
ImagePreload::ImagePreload() : withAlpha_(SDL_PIXELFORMAT_ARGB8888), opaque_(SDL_PIXELFORMAT_RGB888) {}

ImagePreload::~ImagePreload() { clear(); }

void ImagePreload::setFormats(uint32_t withAlpha, uint32_t opaque) {
    std::lock_guard lock(m_);
    withAlpha_ = withAlpha;
    opaque_ = opaque;
}

SDL_Surface* ImagePreload::decode(const PictureRequest& p, uint32_t withAlpha, uint32_t opaque, std::string& why) {
    SDL_Surface* raw = decodePicture(p.file, why);
    if (!raw) return nullptr;
    // A picture without an alpha channel stays without one: the renderer
    // copies those instead of blending them.
    const bool alpha = raw->format->Amask != 0 || SDL_HasColorKey(raw);
    const uint32_t format = alpha ? withAlpha : opaque;
    int w = p.w, h = p.h;
    if (w <= 0 || h <= 0) {
        const float s = std::clamp(p.scale, 0.0f, 1.0f);
        w = static_cast<int>(std::lround(raw->w * s));
        h = static_cast<int>(std::lround(raw->h * s));
    }
    w = std::clamp(w, 1, maxMadeSide(raw->w));
    h = std::clamp(h, 1, maxMadeSide(raw->h));
    SDL_Surface* converted = raw->format->format == format ? raw : SDL_ConvertSurfaceFormat(raw, format, 0);
    if (converted != raw) SDL_FreeSurface(raw);
    if (!converted || (w == converted->w && h == converted->h)) return converted;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (sized && SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) != 0) {
        SDL_FreeSurface(sized);
        sized = nullptr;
    }
    if (!sized) return converted;  // drawn scaled, as it would be without this
    SDL_FreeSurface(converted);
    return sized;
}

void ImagePreload::freeSurface(SDL_Surface* s) {
    if (s) SDL_FreeSurface(s);
}

bool ImagePreload::queued(const std::string& file) const {
    return busy_ == file ||
           std::any_of(queue_.begin(), queue_.end(), [&](const PictureRequest& q) { return q.file == file; });
}

void ImagePreload::start(const std::vector<std::string>& files) {
    std::vector<PictureRequest> pictures;
    pictures.reserve(files.size());
    for (const std::string& f : files) pictures.push_back({f});
    start(pictures);
}

void ImagePreload::start(const std::vector<PictureRequest>& pictures) {
#if defined(CB_NO_THREADS)
    // No worker to decode ahead: the renderer decodes each picture at its first draw.
    (void)pictures;
    return;
#endif
    std::lock_guard lock(m_);
    for (const PictureRequest& p : pictures) {
        if (p.file.empty() || done_.count(p.file) || queued(p.file)) continue;
        queue_.push_back(p);
    }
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
        busy_ = p.file;
        const uint32_t withAlpha = withAlpha_, opaque = opaque_;
        lock.unlock();
        std::string why;  // the renderer asks again and reports it
        SDL_Surface* s = decode(p, withAlpha, opaque, why);
        lock.lock();
        busy_.clear();
        if (auto old = done_.find(p.file); old != done_.end() && old->second) SDL_FreeSurface(old->second);
        done_[p.file] = s;
        cv_.notify_all();
    }
    running_ = false;
    cv_.notify_all();
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text; a thread SDL did not start must free it
}

SDL_Surface* ImagePreload::take(const std::string& file) {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !queued(file) || stop_; });
    auto it = done_.find(file);
    if (it == done_.end()) return nullptr;
    SDL_Surface* s = it->second;
    done_.erase(it);
    return s;
}

SDL_Surface* ImagePreload::takeIfReady(const std::string& file, bool& waiting) {
    std::lock_guard lock(m_);
    waiting = queued(file);
    if (waiting) return nullptr;
    auto it = done_.find(file);
    if (it == done_.end()) return nullptr;
    SDL_Surface* s = it->second;
    done_.erase(it);
    return s;
}

void ImagePreload::waitIdle() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return (queue_.empty() && busy_.empty()) || stop_; });
}

void ImagePreload::clear() {
    std::thread w;
    {
        std::lock_guard lock(m_);
        stop_ = true;
        queue_.clear();
        w = std::move(worker_);
    }
    cv_.notify_all();
    if (w.joinable()) w.join();
    std::lock_guard lock(m_);
    for (auto& [f, s] : done_)
        if (s) SDL_FreeSurface(s);
    done_.clear();
    running_ = false;
    stop_ = false;
}

}  // namespace cb

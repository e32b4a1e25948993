#include "engine/render/ImagePreload.h"

#include <SDL.h>

#include "engine/render/PictureDecode.h"

#include <algorithm>

namespace cb {

ImagePreload& ImagePreload::shared() {
    static ImagePreload p;
    return p;
}

ImagePreload::~ImagePreload() { clear(); }

void ImagePreload::start(const std::vector<std::string>& files) {
#if defined(CB_NO_THREADS)
    // No worker to decode ahead: the renderer decodes each picture at its first draw.
    (void)files;
    return;
#endif
    std::lock_guard lock(m_);
    for (const std::string& f : files) {
        if (f.empty() || done_.count(f) || f == busy_ || std::find(queue_.begin(), queue_.end(), f) != queue_.end())
            continue;
        queue_.push_back(f);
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
        busy_ = queue_.front();
        queue_.pop_front();
        const std::string file = busy_;
        lock.unlock();
        std::string why;  // the renderer asks again and reports it
        SDL_Surface* s = decodePicture(file, why);
        lock.lock();
        busy_.clear();
        done_[file] = s;
        cv_.notify_all();
    }
    running_ = false;
    cv_.notify_all();
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text; a thread SDL did not start must free it
}

SDL_Surface* ImagePreload::take(const std::string& file) {
    std::unique_lock lock(m_);
    auto queued = [&] { return busy_ == file || std::find(queue_.begin(), queue_.end(), file) != queue_.end(); };
    cv_.wait(lock, [&] { return !queued() || stop_; });
    auto it = done_.find(file);
    if (it == done_.end()) return nullptr;
    SDL_Surface* s = it->second;
    done_.erase(it);
    return s;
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

/*
 * Saves surfaces as numbered PNG files and lists the newest ones that pass a checksum test. add()
 * takes a number and queues the surface; the worker in work() takes it out, and write() scales it,
 * saves it and prunes old files. The mutex guards the queue, the flags and the cached verdicts,
 * and is released during scaling and file writing so that add() does not wait for them. pictures()
 * reads the folder itself, so a queued picture shows up only once it is written; call flush()
 * first to have it listed.
 */
#include "engine/services/PictureAlbum.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace cb {

namespace {

// The number in "cake_000042.png", or -1 for any other name.
int numberOf(const std::string& name, const char* suffix) {
    const size_t pre = std::strlen(PictureAlbum::kPrefix), suf = std::strlen(suffix);
    // The name must be longer than both parts together, so at least one digit is left for stoi.
    if (name.size() <= pre + suf || name.compare(0, pre, PictureAlbum::kPrefix) != 0 ||
        name.compare(name.size() - suf, suf, suffix) != 0)
        return -1;
    const std::string digits = name.substr(pre, name.size() - pre - suf);
    // Nine digits at most, so stoi cannot overflow: 999999999 still fits a 32-bit int.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(digits);
}

std::string nameOf(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%06d.png", PictureAlbum::kPrefix, number);
    return name;
}

// Pictures in the folder by number, newest first.
std::vector<std::pair<int, std::string>> numbered(const std::string& folder) {
    std::vector<std::pair<int, std::string>> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const int n = numberOf(name, ".png"); n >= 0) out.emplace_back(n, name);
    }
    // Sorted by number, not by name: the padding stops at six digits, and "cake_1000000.png" would
    // sort below "cake_999999.png" as text.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return out;
}

// Ticks of the file clock, used only to see whether a file changed; 0 when the time cannot be
// read.
long long mtimeOf(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    return ec ? 0 : static_cast<long long>(t.time_since_epoch().count());
}

uint32_t bigEndian(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// A surface the PNG writer takes (RGBA bytes), at most maxSide a side.
SDL_Surface* fitted(SDL_Surface* src, int maxSide) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return nullptr;
    const int big = std::max(rgba->w, rgba->h);
    if (maxSide <= 0 || big <= maxSide) return rgba;
    // With maxSide 512, 1024x768 gives k = 0.5 and 512x384; the max with 1 keeps a very thin
    // picture from losing a side.
    const float k = static_cast<float>(maxSide) / static_cast<float>(big);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(rgba->w * k)),
                                                        std::max(1, static_cast<int>(rgba->h * k)), 32,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (small && SDL_SoftStretchLinear(rgba, nullptr, small, nullptr) != 0) {
        SDL_FreeSurface(small);
        small = nullptr;
    }
    SDL_FreeSurface(rgba);
    return small;
}

}  // namespace

bool isWholePng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char sig[8];
    if (!in.read(reinterpret_cast<char*>(sig), 8) || std::memcmp(sig, kSignature, 8) != 0) return false;
    std::vector<unsigned char> data;
    bool first = true;
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return false;  // cut off before the end marker
        const uint32_t length = bigEndian(head);
        // Checked before the resize, so a scribbled length cannot ask for up to 4 GB of memory.
        if (length > (1u << 30)) return false;
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (first && type != "IHDR") return false;
        first = false;
        // The checksum covers the four type bytes and the data but not the length, so both go into
        // one buffer.
        data.resize(length + 4);
        std::memcpy(data.data(), head + 4, 4);
        unsigned char crc[4];
        if (length > 0 && !in.read(reinterpret_cast<char*>(data.data() + 4), length)) return false;
        if (!in.read(reinterpret_cast<char*>(crc), 4)) return false;
        if (SDL_crc32(0, data.data(), data.size()) != bigEndian(crc)) return false;
        if (type == "IEND") return true;
    }
}

PictureAlbum::PictureAlbum(std::string folder, size_t keep) : folder_(std::move(folder)), keep_(std::max<size_t>(1, keep)) {}

PictureAlbum::~PictureAlbum() {
    flush();
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Called with m_ held. The first call reads the folder and starts one past the highest number
// found: with cake_000041.png there it returns 42. Other names give -1 + 1 = 0 and change nothing.
int PictureAlbum::nextNumber() {
    if (next_ < 0) {
        next_ = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // No write of this album can be under way yet, as each needs a number from here first.
            if (numberOf(name, ".png.part") >= 0) fs::remove(it->path(), ec);  // a write a kill cut short
            else next_ = std::max(next_, numberOf(name, ".png") + 1);
        }
    }
    return next_++;
}

void PictureAlbum::add(SDL_Surface* picture, int maxSide) {
    if (!picture) return;
    if (folder_.empty()) {
        log::debug("no data folder: the picture is not kept");
        SDL_FreeSurface(picture);
        return;
    }
    std::unique_lock lock(m_);
    const int number = nextNumber();
#if defined(CB_NO_THREADS)
    // write() locks m_ itself, and a std::mutex must not be locked twice by one thread.
    lock.unlock();
    write(picture, number, maxSide);
#else
    queue_.push_back({picture, number, maxSide});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    cv_.notify_all();
#endif
}

void PictureAlbum::work() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // A stop ends the loop only when the queue is empty, so queued surfaces are still written
        // and freed.
        if (queue_.empty()) break;
        const Pending next = queue_.front();
        queue_.pop_front();
        // Set before the lock is let go, so flush() does not see an empty queue and return while
        // this picture is still being written.
        busy_ = true;
        lock.unlock();
        write(next.picture, next.number, next.maxSide);
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text; a thread SDL did not start must free it
}

void PictureAlbum::write(SDL_Surface* original, int number, int maxSide) {
    SDL_Surface* picture = fitted(original, maxSide);
    SDL_FreeSurface(original);
    if (!picture) {
        log::warning(std::string("picture not kept: ") + SDL_GetError());
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path final = fs::path(folder_) / nameOf(number);
    const fs::path part = final.string() + ".part";
    const bool saved = IMG_SavePNG(picture, part.string().c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!saved) {
        log::warning("picture " + final.string() + " not written: " + IMG_GetError());
        fs::remove(part, ec);
        return;
    }
    fs::rename(part, final, ec);
    if (ec) {
        log::warning("picture " + final.string() + " not written: " + ec.message());
        fs::remove(part, ec);
        return;
    }
    {
        std::lock_guard lock(m_);
        // Just written whole, so pictures() can list it without reading it through, as long as
        // size and time still match.
        checked_[final.filename().string()] = {fs::file_size(final, ec), mtimeOf(final), true};
    }
    prune();
}

void PictureAlbum::prune() {
    const auto all = numbered(folder_);
    std::error_code ec;
    // Newest first, so with keep_ 30 and 31 files only index 30, the oldest, goes.
    for (size_t i = keep_; i < all.size(); ++i) {
        fs::remove(fs::path(folder_) / all[i].second, ec);
        std::lock_guard lock(m_);
        checked_.erase(all[i].second);
    }
}

std::vector<std::string> PictureAlbum::pictures() {
    std::vector<std::string> out;
    if (folder_.empty()) return out;
    const auto all = numbered(folder_);
    for (size_t i = 0; i < all.size() && i < keep_; ++i) {
        const fs::path p = fs::path(folder_) / all[i].second;
        std::error_code ec;
        const uintmax_t size = fs::file_size(p, ec);
        if (ec) continue;  // gone since the folder was read
        const long long mtime = mtimeOf(p);
        bool whole;
        {
            std::lock_guard lock(m_);
            auto it = checked_.find(all[i].second);
            // A damaged file's verdict is kept too, so it is read and logged once rather than at
            // each call.
            if (it != checked_.end() && it->second.size == size && it->second.mtime == mtime) {
                if (it->second.whole) out.push_back(p.string());
                continue;
            }
        }
        // Read without the lock, so add() and the worker are not held up by the file.
        whole = isWholePng(p.string());
        if (!whole) log::warning("picture " + p.string() + " is damaged: left out");
        std::lock_guard lock(m_);
        checked_[all[i].second] = {size, mtime, whole};
        if (whole) out.push_back(p.string());
    }
    return out;
}

void PictureAlbum::flush() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

}  // namespace cb

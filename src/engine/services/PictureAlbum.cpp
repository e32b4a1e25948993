#include "engine/services/PictureAlbum.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/PrefsStore.h"

namespace fs = std::filesystem;

namespace cb {

namespace {

std::string nameOf(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%06d.png", PictureAlbum::kPrefix, number);
    return name;
}

// The number of a name the album wrote before it kept a record: six digits.
int oldNumberOf(const std::string& name) {
    const size_t pre = std::strlen(PictureAlbum::kPrefix);
    if (name.size() != pre + 6 + 4 || name.compare(0, pre, PictureAlbum::kPrefix) != 0 ||
        name.compare(pre + 6, 4, ".png") != 0)
        return -1;
    int n = 0;
    for (size_t i = pre; i < pre + 6; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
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

// The PNG encoder writes into memory, so the picture's size is known, and
// checked, before a byte of it goes to the disk.
struct Growing {
    std::vector<unsigned char> bytes;
    size_t at = 0;
};
Growing& growing(SDL_RWops* rw) { return *static_cast<Growing*>(rw->hidden.unknown.data1); }

bool encodePng(SDL_Surface* picture, std::vector<unsigned char>& out) {
    Growing g;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &g;
    rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(growing(r).bytes.size()); };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        Growing& b = growing(r);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                                               : static_cast<Sint64>(b.bytes.size());
        if (base + offset < 0) return -1;
        b.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(b.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
        Growing& b = growing(r);
        const size_t bytes = size * n;
        if (bytes == 0) return n;
        if (b.at + bytes > b.bytes.size()) b.bytes.resize(b.at + bytes);
        std::memcpy(b.bytes.data() + b.at, p, bytes);
        b.at += bytes;
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    const bool saved = IMG_SavePNG_RW(picture, rw, 0) == 0;
    SDL_FreeRW(rw);
    out = std::move(g.bytes);
    return saved;
}

bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool fileSystemLeaves(const std::string& folder, uint64_t bytes, uint64_t reserve) {
    struct statvfs v {};
    if (::statvfs(folder.c_str(), &v) != 0) return true;  // cannot tell: the write itself is checked
    return static_cast<uint64_t>(v.f_bavail) * v.f_frsize >= bytes + reserve;
}

// The album marks each picture with its own number in a private chunk right
// after the header: a file under one of its names without that mark (a copy,
// a stray) is not its picture.
constexpr char kOwnChunk[4] = {'a', 'l', 'B', 'm'};

// The chunks' checksum (the one zlib and PNG use), a table a byte: every
// picture is checked whole after its encoding and whenever the album prunes.
uint32_t crc32Of(const unsigned char* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(unsigned char* b, uint32_t v) {
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

bool markAsOwn(std::vector<unsigned char>& png, int number) {
    constexpr size_t kAfterHeader = 8 + 12 + 13;
    if (png.size() < kAfterHeader) return false;
    unsigned char chunk[16];
    putBigEndian(chunk, 4);
    std::memcpy(chunk + 4, kOwnChunk, 4);
    putBigEndian(chunk + 8, static_cast<uint32_t>(number));
    putBigEndian(chunk + 12, crc32Of(chunk + 4, 8));
    png.insert(png.begin() + kAfterHeader, chunk, chunk + sizeof chunk);
    return true;
}

}  // namespace

bool isWholePng(const unsigned char* d, size_t size) { return pngMark(d, size) != kNotWhole; }

int pngMark(const unsigned char* d, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(d, kSignature, 8) != 0) return kNotWhole;
    size_t at = 8;
    int mark = kUnmarked;
    for (bool first = true;; first = false) {
        if (size - at < 12) return kNotWhole;  // cut off before the end marker
        const uint32_t length = bigEndian(d + at);
        // A length past the bytes there is a cut or a lie; nothing is sized by it.
        if (length > size - at - 12) return kNotWhole;
        const unsigned char* type = d + at + 4;
        if (first && std::memcmp(type, "IHDR", 4) != 0) return kNotWhole;
        if (crc32Of(type, length + 4) != bigEndian(type + 4 + length)) return kNotWhole;
        if (std::memcmp(type, "IEND", 4) == 0) return mark;
        if (length == 4 && std::memcmp(type, kOwnChunk, 4) == 0 && bigEndian(type + 4) < 1000000000u)
            mark = static_cast<int>(bigEndian(type + 4));
        at += 12 + length;
    }
}

int pngFileMark(const std::string& file) {
    std::string bytes, why;
    if (!readRegularFile(file, PictureAlbum::kMaxFileBytes, bytes, why)) return kNotWhole;
    return pngMark(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool isWholePng(const std::string& file) { return pngFileMark(file) != kNotWhole; }

PictureAlbum::PictureAlbum(std::string folder, PrefsStore* record, Options options)
    : folder_(record ? std::move(folder) : std::string()), record_(record), options_(std::move(options)) {
    options_.keep = std::max<size_t>(1, options_.keep);
}

PictureAlbum::PictureAlbum(std::string folder, PrefsStore* record) : PictureAlbum(std::move(folder), record, Options()) {}

PictureAlbum::~PictureAlbum() {
    flush();
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

int PictureAlbum::firstOwned(int next) const {
    return std::max(0, next - static_cast<int>(std::min<size_t>(options_.keep, 1u << 20)));
}

int PictureAlbum::readRecord() {
    if (next_ >= 0) return next_;
    const bool owner = !options_.mayWrite || options_.mayWrite();
    if (record_->HasKey(options_.recordKey)) {
        next_ = std::max(0, record_->GetInt(options_.recordKey));
    } else {
        // An album from before the record named its pictures with six digits
        // in order: the newest of those are taken as its own, once.
        next_ = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
            next_ = std::max(next_, oldNumberOf(it->path().filename().string()) + 1);
        if (next_ > 0 && owner) {
            record_->SetInt(options_.recordKey, next_);
            for (int n = firstOwned(next_); n < next_; ++n) markOldPicture(n);
        }
    }
    // A write a kill cut short leaves its ".part" behind; a game left out of
    // the folder leaves it alone, as it may be the other game's write.
    if (!owner) return next_;
    std::error_code ec;
    for (int n = firstOwned(next_); n <= next_; ++n) fs::remove(fs::path(folder_) / (nameOf(n) + ".part"), ec);
    return next_;
}

// A picture from before the mark gets it, through the same checked write.
void PictureAlbum::markOldPicture(int n) {
    const fs::path file = fs::path(folder_) / nameOf(n);
    std::string bytes, why;
    if (!readRegularFile(file.string(), kMaxFileBytes, bytes, why)) return;
    std::vector<unsigned char> png(bytes.begin(), bytes.end());
    if (pngMark(png.data(), png.size()) != kUnmarked || !markAsOwn(png, n)) return;
    const std::string part = file.string() + ".part";
    if (!writeWhole(part, file.string(), png)) {
        log::warning("picture " + file.string() + " could not be taken on: " + std::strerror(errno));
        ::unlink(part.c_str());
    }
}

bool PictureAlbum::leavesRoom(uint64_t bytes) const {
    return options_.leavesRoom ? options_.leavesRoom(bytes) : fileSystemLeaves(folder_, bytes, kReserveBytes);
}

void PictureAlbum::add(SDL_Surface* picture, int maxSide) { add(LaterPicture::of(picture), maxSide); }

void PictureAlbum::add(LaterPicture picture, int maxSide) {
    if (!picture || picture.w <= 0 || picture.h <= 0) return;
    // A picture dropped here frees what it holds as it goes.
    const auto drop = [&](const std::string& why) { log::warning("the picture is not kept: " + why); };
    if (folder_.empty()) {
        log::debug("no data folder: the picture is not kept");
        return;
    }
    if (options_.mayWrite && !options_.mayWrite()) return drop("another game is using this data folder");
    // The progress comes first: while its file lags, a picture would only take its room.
    if (!record_->problem().empty()) return drop("the progress is not saved yet (" + record_->problem() + ")");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const int big = std::max(picture.w, picture.h);
    const double k = maxSide > 0 && big > maxSide ? static_cast<double>(maxSide) / big : 1.0;
    const uint64_t most = static_cast<uint64_t>(picture.w * k * picture.h * k * 4) + (64u << 10);
    if (!leavesRoom(most))
        return drop("too little room in " + folder_ + " for a picture and the " +
                    std::to_string(kReserveBytes / 1024) + " KB kept for the progress");

    std::unique_lock lock(m_);
    int number = readRecord();
    // A number at or past the record was never the album's: a file under its
    // name is someone else's, and is stepped over rather than replaced.
    const auto taken = [&](int n) {
        const fs::file_type t = fs::symlink_status(fs::path(folder_) / nameOf(n), ec).type();
        return t != fs::file_type::not_found && t != fs::file_type::none;
    };
    for (int tries = 0; tries < 100000 && number < 999999999 && taken(number); ++tries) ++number;
    if (number >= 999999999) return drop("the album's numbers have run out");
    next_ = number + 1;
    record_->SetInt(options_.recordKey, next_);
    // Unrecorded, the number would be handed out again by the next run, over this picture.
    if (!record_->problem().empty()) return drop("its number could not be saved (" + record_->problem() + ")");
    Pending job{std::move(picture), number, maxSide};
#if defined(CB_NO_THREADS)
    lock.unlock();
    write(job);
#else
    queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    cv_.notify_all();
#endif
}

void PictureAlbum::work() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;
        const Pending next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        write(next);
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text; a thread SDL did not start must free it
}

bool PictureAlbum::writeWhole(const std::string& part, const std::string& final, const std::vector<unsigned char>& png) {
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, png.data(), png.size()) && ::fsync(fd) == 0;
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = saved;
        return false;
    }
    if (::rename(part.c_str(), final.c_str()) != 0) return false;
    // The rename itself is on the disk only once the folder is.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void PictureAlbum::write(const Pending& p) {
    const fs::path final = fs::path(folder_) / nameOf(p.number);
    SDL_Surface* drawn = p.picture.make(p.maxSide);
    if (!drawn) {
        log::warning("picture " + final.string() + " not kept: it could not be drawn (" + SDL_GetError() + ")");
        prune(p.number);
        return;
    }
    SDL_Surface* picture = fitted(drawn, p.maxSide);
    SDL_FreeSurface(drawn);
    const std::string part = final.string() + ".part";
    std::vector<unsigned char> png;
    const bool encoded = picture && encodePng(picture, png) && markAsOwn(png, p.number) &&
                         pngMark(png.data(), png.size()) == p.number;
    const std::string encodeError = picture ? IMG_GetError() : SDL_GetError();
    if (picture) SDL_FreeSurface(picture);
    if (!encoded) {
        log::warning("picture " + final.string() + " not kept: it did not encode (" + encodeError + ")");
        prune(p.number);
        return;
    }
    if (!leavesRoom(png.size())) {
        log::warning("picture " + final.string() + " not kept: " + std::to_string(png.size() / 1024) +
                     " KB would leave less than the " + std::to_string(kReserveBytes / 1024) +
                     " KB kept for the progress");
        prune(p.number);
        return;
    }
    if (!writeWhole(part, final.string(), png)) {
        log::warning("picture " + final.string() + " not written: " + std::strerror(errno));
        ::unlink(part.c_str());
        prune(p.number);
        return;
    }
    {
        std::lock_guard lock(m_);
        std::error_code ec;
        checked_[final.filename().string()] = {fs::file_size(final, ec), mtimeOf(final), true};
    }
    prune(p.number);
}

// Whether the file of number `n` is the album's own whole picture, read once
// while its size and time stay.
bool PictureAlbum::isOwn(int n) {
    const std::string name = nameOf(n);
    const fs::path file = fs::path(folder_) / name;
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return false;
    const long long mtime = mtimeOf(file);
    {
        std::lock_guard lock(m_);
        auto it = checked_.find(name);
        if (it != checked_.end() && it->second.size == size && it->second.mtime == mtime) return it->second.whole;
    }
    const bool whole = pngFileMark(file.string()) == n;
    std::lock_guard lock(m_);
    checked_[name] = {size, mtime, whole};
    return whole;
}

// Only pictures the album wrote go: those that have just left its window, and
// the oldest of the window while the pictures are over the count or bytes.
void PictureAlbum::prune(int newest) {
    const int first = firstOwned(newest + 1);
    std::error_code ec;
    const auto remove = [&](int n) {
        const fs::path file = fs::path(folder_) / nameOf(n);
        if (!isOwn(n)) return;  // not its own (or not there): left alone
        fs::remove(file, ec);
        std::lock_guard lock(m_);
        checked_.erase(nameOf(n));
    };
    // Numbers stepped over leave the window together with the one before them.
    for (int n = std::max(0, first - static_cast<int>(options_.keep)); n < first; ++n) remove(n);
    uint64_t bytes = 0;
    for (int n = newest; n >= first; --n) {
        const fs::path file = fs::path(folder_) / nameOf(n);
        const uintmax_t size = fs::file_size(file, ec);
        if (ec || !isOwn(n)) continue;  // a stray's bytes are not the album's
        bytes += size;
        if (bytes > options_.keepBytes && n != newest) remove(n);
    }
}

std::vector<std::string> PictureAlbum::pictures() {
    std::vector<std::string> out;
    if (folder_.empty()) return out;
    int next;
    {
        std::lock_guard lock(m_);
        next = readRecord();
    }
    // Names come from the record, never from the folder: a stray file is not looked at.
    for (int n = next - 1; n >= firstOwned(next); --n) {
        const std::string name = nameOf(n);
        const fs::path p = fs::path(folder_) / name;
        std::error_code ec;
        const uintmax_t size = fs::file_size(p, ec);
        if (ec) continue;  // not written, pruned, or gone
        const long long mtime = mtimeOf(p);
        {
            std::lock_guard lock(m_);
            auto it = checked_.find(name);
            if (it != checked_.end() && it->second.size == size && it->second.mtime == mtime) {
                if (it->second.whole) out.push_back(p.string());
                continue;
            }
        }
        const int mark = pngFileMark(p.string());
        const bool whole = mark == n;
        if (mark == kNotWhole) log::warning("picture " + p.string() + " is damaged: left out");
        else if (!whole) log::debug("picture " + p.string() + " is not the album's own: left out");
        std::lock_guard lock(m_);
        checked_[name] = {size, mtime, whole};
        if (whole) out.push_back(p.string());
    }
    return out;
}

void PictureAlbum::flush() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

}  // namespace cb

#pragma once
// A folder of pictures the player made, kept on the device and never sent
// anywhere. The newest `keep` stay, within a byte budget; adding one more
// removes the oldest.
//
//   PictureAlbum album(dataDir + "/MyCakes", store, {.recordKey = "AlbumNext"});
//   album.add(surface);                 // the album owns it from here
//   for (auto& f : album.pictures()) ... // newest first, whole files only
//
// Files are named "cake_NNNNNN.png" with a number that only grows. The next
// number is the album's own record in the progress store, so the album knows
// which names it wrote: only the last `keep` numbers below the record are its
// pictures; any other file in the folder is left alone and never shown.
//
// The progress comes first: a picture is written only while the store keeps
// its file, and only when it leaves the reserve free on the disk. It is
// encoded in memory, written whole to a ".part" file, synced and renamed into
// place, so a full disk or a killed game never leaves half a picture under a
// picture's name; a write that fails is removed and logged.
// Drawing (for a picture made later), scaling, encoding and writing run on a
// worker thread (in place where there are no threads), so adding a picture
// costs the frame only the hand-over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LaterPicture.h"

struct SDL_Surface;

namespace cb {

class PrefsStore;

class PictureAlbum {
public:
    static constexpr size_t kKeep = 30;
    static constexpr uint64_t kKeepBytes = 16u << 20;
    /// Free space a picture must leave on the disk for the progress store
    /// (unless Options::leavesRoom says otherwise).
    static constexpr uint64_t kReserveBytes = 2u << 20;
    /// Album files larger than this are not read (a picture is a few hundred KB).
    static constexpr uint64_t kMaxFileBytes = 8u << 20;
    static constexpr const char* kPrefix = "cake_";

    struct Options {
        /// The progress-store key holding the next picture's number.
        std::string recordKey = "AlbumNext";
        size_t keep = kKeep;
        uint64_t keepBytes = kKeepBytes;
        /// False while this game may not write to its data folder (another
        /// game has it); null: always may. Asked on the main thread.
        std::function<bool()> mayWrite;
        /// True when writing `bytes` more still leaves the progress store its
        /// reserve; null: the folder's file system keeps kReserveBytes free.
        /// Asked on the main thread and on the worker.
        std::function<bool(uint64_t bytes)> leavesRoom;
    };

    /// `folder` is made at the first add when missing; empty keeps nothing
    /// (a run without a data folder). `record` holds the album's numbering and
    /// must outlive it; null keeps nothing either.
    PictureAlbum(std::string folder, PrefsStore* record, Options options);
    PictureAlbum(std::string folder, PrefsStore* record);
    /// Finishes the pictures still being written.
    ~PictureAlbum();
    PictureAlbum(const PictureAlbum&) = delete;
    PictureAlbum& operator=(const PictureAlbum&) = delete;

    /// Keeps `picture` (any surface; the album frees it) as the newest, scaled
    /// down to at most `maxSide` pixels a side. Main thread (it writes the record).
    void add(SDL_Surface* picture, int maxSide = 512);
    /// The same for a picture made on the worker, with its scaling and encoding.
    void add(LaterPicture picture, int maxSide = 512);
    /// The kept pictures' files, newest first, at most `keep`; files that are
    /// missing or not whole PNGs are left out. Main thread.
    std::vector<std::string> pictures();
    /// Waits until every picture added so far is written (or has failed).
    void flush();

    const std::string& folder() const { return folder_; }

private:
    struct Verdict {
        uintmax_t size;
        long long mtime;
        bool whole;
    };
    struct Pending {
        LaterPicture picture;
        int number, maxSide;
    };
    void work();
    void write(const Pending& p);
    bool writeWhole(const std::string& part, const std::string& final, const std::vector<unsigned char>& png);
    void prune(int newest);
    bool isOwn(int n);
    int firstOwned(int next) const;
    int readRecord();
    bool leavesRoom(uint64_t bytes) const;
    void markOldPicture(int n);

    std::string folder_;
    PrefsStore* record_;
    Options options_;
    int next_ = -1;  // the next picture's number; -1 until the record is read
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Pending> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
    std::map<std::string, Verdict> checked_;  // by file name, while its size and time stay
};

/// What pngMark says of bytes that are not a whole PNG, and of a whole one
/// without the album's mark.
constexpr int kNotWhole = -2, kUnmarked = -1;
/// The picture number the album marked a whole PNG with, kUnmarked, or
/// kNotWhole (see isWholePng). Reads at most PictureAlbum::kMaxFileBytes.
int pngMark(const unsigned char* data, size_t size);
int pngFileMark(const std::string& file);

/// True when `file` is a regular file holding a PNG whose chunks are all
/// there with good checksums, up to its end marker: what a cut-off or
/// scribbled file is not. Reads at most PictureAlbum::kMaxFileBytes, decodes
/// no pixels.
bool isWholePng(const std::string& file);
/// The same for bytes in memory; chunk lengths are checked against what is there.
bool isWholePng(const unsigned char* data, size_t size);

}  // namespace cb

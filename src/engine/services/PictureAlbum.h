#pragma once
// A folder of pictures the player made, kept on the device and never sent
// anywhere. The newest `keep` stay; adding one more removes the oldest.
//
//   PictureAlbum album(dataDir + "/MyCakes");
//   album.add(surface);                 // the album owns it from here
//   for (auto& f : album.pictures()) ... // newest first, whole files only
//
// Files are named "cake_NNNNNN.png" with a number that only grows, so their
// order is their names'. Each is written to a ".part" file and renamed into
// place once whole: a killed game never leaves half a picture under a
// picture's name, and a damaged or missing file is left out of the list.
// Scaling, encoding and writing run on a worker thread (in place where there are no
// threads), so adding a picture costs the frame only the hand-over.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace cb {

class PictureAlbum {
public:
    static constexpr size_t kKeep = 30;

    /// `folder` is made at the first add when missing; empty keeps nothing
    /// (a run without a data folder).
    explicit PictureAlbum(std::string folder, size_t keep = kKeep);
    /// Finishes the pictures still being written.
    ~PictureAlbum();
    PictureAlbum(const PictureAlbum&) = delete;
    PictureAlbum& operator=(const PictureAlbum&) = delete;

    /// Keeps `picture` (any surface; the album frees it) as the newest, scaled
    /// down to at most `maxSide` pixels a side.
    void add(SDL_Surface* picture, int maxSide = 512);
    /// The kept pictures' files, newest first, at most `keep`; files that are
    /// missing or not whole PNGs are left out.
    std::vector<std::string> pictures();
    /// Waits until every picture added so far is written (or has failed).
    void flush();

    const std::string& folder() const { return folder_; }
    static constexpr const char* kPrefix = "cake_";

private:
    struct Verdict {
        uintmax_t size;
        long long mtime;
        bool whole;
    };
    void work();
    void write(SDL_Surface* picture, int number, int maxSide);
    void prune();
    int nextNumber();

    std::string folder_;
    size_t keep_;
    int next_ = -1;  // the next picture's number; -1 until the folder is read
    std::mutex m_;
    std::condition_variable cv_;
    struct Pending {
        SDL_Surface* picture;
        int number, maxSide;
    };
    std::deque<Pending> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
    std::map<std::string, Verdict> checked_;  // by file name, while its size and time stay
};

/// True when `file` is a PNG whose chunks are all there with good checksums,
/// up to its end marker: what a cut-off or scribbled file is not. Reads the
/// file without decoding its pixels.
bool isWholePng(const std::string& file);

}  // namespace cb

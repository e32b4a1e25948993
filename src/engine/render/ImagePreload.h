#pragma once
// Decodes pictures on a worker thread ahead of their first draw, so the start
// of the program can open its window while the first scene's pictures decode.
// The renderer takes a decoded surface from here instead of decoding it itself.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace cb {

class ImagePreload {
public:
    /// The one the renderer asks.
    static ImagePreload& shared();
    ImagePreload() = default;
    ~ImagePreload();
    ImagePreload(const ImagePreload&) = delete;
    ImagePreload& operator=(const ImagePreload&) = delete;

    /// Queues files for decoding (files already asked for are skipped).
    void start(const std::vector<std::string>& files);
    /// The decoded surface of a queued file, waiting for it if it is still
    /// decoding; null when the file was never queued or did not decode. The
    /// caller owns the surface; a file is handed out once.
    SDL_Surface* take(const std::string& file);
    /// Drops what was decoded and not taken; waits for the worker to stop.
    void clear();

private:
    void work();

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::string> queue_;
    std::map<std::string, SDL_Surface*, std::less<>> done_;  // null: decoding failed
    std::string busy_;                                         // the file being decoded now
    std::thread worker_;
    bool running_ = false;
    bool stop_ = false;
};

}  // namespace cb

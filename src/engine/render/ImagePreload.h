#pragma once
// Decodes pictures on a worker thread ahead of their first draw, so the start
// of the program can open its window while the first scene's pictures decode,
// and the next scene's pictures decode while the loading screen shows. Each
// picture is scaled on the worker to the size it will be drawn at and put in
// the pixel format textures are made of, so making its texture is a copy.
// The renderer takes a decoded surface from here instead of decoding it itself.
// Each renderer owns one (SdlRenderer::preload()); the program may make it
// first, so the first scene decodes while the window opens, and hand it over.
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

/// A picture to decode, and the size to make it: `w` x `h` pixels when both
/// are set, else the decoded size times `scale` (never above the file's own).
// A picture drawn larger than its file is made at that size too, up to this
// factor a side: the software renderer blends a scaled copy through two
// temporary surfaces every frame.
constexpr int kMaxUpscaleNum = 3, kMaxUpscaleDen = 2;
inline int maxMadeSide(int fileSide) { return fileSide * kMaxUpscaleNum / kMaxUpscaleDen; }

// A picture without an alpha channel (a backdrop) is drawn at its scene's
// scale, often above its file's size, so its first guess, `opaqueScale`, may
// go past 1 (up to the cap above); 0 means the same as `scale`.
//
// `window`, when set, keeps only those pixels of the picture made at `w` x
// `h`: the part of a picture larger than the screen that shows.
struct PictureWindow {
    int x = 0, y = 0, w = 0, h = 0;
    bool set() const { return w > 0 && h > 0; }
    bool operator==(const PictureWindow&) const = default;
};

struct PictureRequest {
    std::string file;
    int w = 0, h = 0;
    float scale = 1;
    float opaqueScale = 0;
    PictureWindow window;
};

/// A decoded picture: `surface` holds the pixels [x, x + surface->w) x
/// [y, y + surface->h) of the picture made at `fullW` x `fullH` (all of it
/// unless it was asked for a window). The one who takes it frees the surface.
struct MadePicture {
    SDL_Surface* surface = nullptr;
    int fullW = 0, fullH = 0, x = 0, y = 0;
    explicit operator bool() const { return surface != nullptr; }
};

/// What a request makes of a picture of a given size: the picture at `w` x
/// `h`, of which `window` is kept (all of it when unset), in `format`.
struct PicturePlan {
    int w = 0, h = 0;
    PictureWindow window;
    uint32_t format = 0;
    bool alpha = false;
};

class ImagePreload {
public:
    ImagePreload();
    ~ImagePreload();
    ImagePreload(const ImagePreload&) = delete;
    ImagePreload& operator=(const ImagePreload&) = delete;

    /// Queues files for decoding at their own size (files already asked for are skipped).
    void start(const std::vector<std::string>& files);
    /// Queues pictures at the sizes asked for (files already asked for are skipped).
    void start(const std::vector<PictureRequest>& pictures);
    /// The decoded surface of a queued file, waiting for it if it is still
    /// decoding; null when the file was never queued or did not decode. The
    /// caller owns the surface; a file is handed out once.
    MadePicture take(const std::string& file);
    /// Like take() without waiting: null while the file is still queued or
    /// decoding (then `waiting` is set), or when it was never queued.
    MadePicture takeIfReady(const std::string& file, bool& waiting);
    /// Frees decoded pictures nobody took whose files are not in `keep`.
    template <class Set>
    void discardExcept(const Set& keep) {
        std::lock_guard lock(m_);
        for (auto it = done_.begin(); it != done_.end();) {
            if (keep.count(it->first)) {
                ++it;
            } else {
                freeSurface(it->second.surface);
                it = done_.erase(it);
            }
        }
    }
    /// True while `file` is queued or decoding.
    bool pending(const std::string& file) {
        std::lock_guard lock(m_);
        return queued(file);
    }
    /// True while anything is queued or decoding.
    bool busy();
    /// Waits until everything queued so far is decoded.
    void waitIdle();
    /// Where there is no worker thread (the browser), for the main loop to
    /// call between frames: takes in one picture the page's worker decoded
    /// (BrowserPictures), or, without that worker, decodes the next queued
    /// picture here and now, so a scene's pictures decode ahead of it instead
    /// of all on its first frame. False when there was nothing to do now;
    /// always false with a worker thread.
    bool decodeNext();
    /// True when pictures asked for decode away from the caller's thread (a
    /// worker thread, or the page's worker in the browser).
    bool decodesAside();
    /// Drops what was decoded and not taken; waits for the worker to stop.
    void clear();

    /// The pixel formats pictures are converted to, with and without an alpha
    /// channel (the renderer's own texture formats). Applies to later decodes.
    void setFormats(uint32_t withAlpha, uint32_t opaque);
    /// Decodes and sizes one picture on any thread; null when the file is
    /// missing or does not decode, with `why` saying which.
    static MadePicture decode(const PictureRequest& p, uint32_t withAlpha, uint32_t opaque, std::string& why);
    /// What `p` makes of a picture of `fileW` x `fileH`, with or without an
    /// alpha channel; false for an empty picture.
    static bool plan(const PictureRequest& p, int fileW, int fileH, bool alpha, uint32_t withAlpha, uint32_t opaque,
                     PicturePlan& out);

private:
    void work();
    static void freeSurface(SDL_Surface* s);
    bool queued(const std::string& file) const;
    // The page's worker (browser): requests handed to it, in order.
    struct Aside {
        PictureRequest request;
        int ticket = 0;
        PicturePlan plan;
    };
    void sendAside();
    void decodeHere(const PictureRequest& p, bool atDraw);
    void takeInAside(std::deque<Aside>::iterator it, bool atDraw);
    std::deque<Aside> aside_;

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<PictureRequest> queue_;
    std::map<std::string, MadePicture, std::less<>> done_;  // no surface: decoding failed
    std::string busy_;                                         // the file being decoded now
    std::thread worker_;
    bool running_ = false;
    bool stop_ = false;
    uint32_t withAlpha_, opaque_;
};

}  // namespace cb

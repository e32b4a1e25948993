#pragma once
// Draws frames through an SDL_Renderer: a window's renderer or a software
// renderer on an offscreen surface (headless). Every sprite, mesh, particle and
// UI element becomes textured triangles (SDL_RenderGeometry), batched while the
// picture stays the same. Texts are rendered with SDL_ttf and kept while they
// are shown.
//
// Pictures are kept per file at the size they are drawn on this screen, not
// the size of their file: drawing a big picture scaled is most of a software
// frame, and a 1:1 copy is cheap (a picture drawn larger than its file is
// made larger too, up to half again a side). A backdrop (a picture without an
// alpha channel) much larger than the screen keeps only the part that shows,
// with a margin; a draw past that part is cut to it for the few frames until
// the picture is made again. A picture is first made at the size it was
// last drawn at (or an estimate from the camera), then, once it has been drawn
// at one size for a few frames, made again at exactly that size on the
// preload worker while the old texture keeps drawing; never below half its
// size at scale 1 on this screen, so a picture that grows from nothing is
// drawn from itself, scaled, and not from a few pixels. When a scene opens, the
// pictures neither it nor an object kept across the load uses are released,
// and the scene the world says comes next (World::prepareScene) has its
// pictures decoded ahead on the worker, so its first frame decodes nothing.
//
// On the software renderer, a skinned mesh or a turned picture that keeps its
// shape is drawn once into a texture and shown from there (SdlMeshCache.cpp,
// SdlTurnedCache.cpp): its triangle filler and turned copy are the slow parts.
//
// The renderer never owns the SDL_Renderer; destroy it before that.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/internal/DrawList.h"
#include "engine/render/internal/DrawRecording.h"
#include "engine/render/ImagePreload.h"
#include "engine/scene/World.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace cb {

class SdlRenderer : public FrameRenderer, public DrawSink {
public:
    /// `fontFile` is the font used by texts without one (the bundled font).
    /// Pictures decode ahead on `preload`, asked for before the renderer was
    /// made (the first scene's), or on one of its own when none is given.
    SdlRenderer(SDL_Renderer* renderer, std::string fontFile, std::unique_ptr<ImagePreload> preload = nullptr);
    /// A renderer of a thread of its own: it decodes each picture itself, at
    /// its file's size, and draws no text.
    struct Alone {};
    SdlRenderer(SDL_Renderer* renderer, Alone);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(World& world) override;
    /// Notes what the objects draw, then draws that into a target just the
    /// size of the rect it covers.
    SDL_Surface* drawObjects(World& world, GameObject& root) override;
    /// Notes the objects' triangles and copies of their sprites; the picture
    /// is drawn by a renderer of its own on the thread that makes it.
    LaterPicture drawObjectsLater(World& world, GameObject& root) override;
    bool picturesReady(const std::string& scene) const override;
    void decodeAhead(const std::vector<std::string>& files) override { preload_->start(files); }

    /// Where this renderer's pictures decode ahead of their first draw.
    ImagePreload& preload() { return *preload_; }

    /// The pixels of what was last drawn (before present), as a new RGBA
    /// surface the caller frees with SDL_FreeSurface; null on failure.
    SDL_Surface* readPixels() const;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int textures = 0;
        int texts = 0;
        int decodes = 0;  // pictures decoded on this frame's own thread (not ahead)
        int meshesKept = 0;  // meshes shown from their drawing of an earlier frame
        int turnedKept = 0;  // turned pictures shown from their turning of an earlier frame
        // Draws that do not show the picture itself: the pink stand-in, nothing
        // (no texture), or a texture under a quarter of the size drawn (a few
        // pixels stretched into a flat block).
        int standIns = 0;
    };
    const Stats& stats() const { return stats_; }

    /// The size of the picture's texture now; {0, 0} when it has none.
    struct Size {
        int w = 0, h = 0;
    };
    Size pictureSize(const std::string& file) const;
    /// Pictures are kept at their file's own size (for comparing pictures).
    void setFullSizePictures(bool on) { fullSize_ = on; }
    /// Whether a still mesh may be shown from its drawing of an earlier frame
    /// (on); off draws every mesh triangle by triangle each frame (for comparing pictures).
    void setKeepMeshes(bool on) { keepMeshes_ = on; }
    /// Turned pictures are turned on every draw, never kept (for comparing pictures).
    void setKeepTurned(bool on) { keepTurned_ = on; }

    // DrawSink
    void clear(Color c) override;
    void triangles(const Sprite* sprite, const DrawVertex* v, int nv, const int* idx, int ni) override;
    void text(const Text& t, const Affine& toScreen, Vec2 rectMin, Vec2 rectSize) override;
    /// The picture with its alpha times the mask, kept in a streaming texture
    /// per mask and updated over the changed cells only (SdlMaskedDraw.cpp).
    void maskedTriangles(const Sprite* sprite, const PaintMask& mask, const DrawVertex* v, int nv, const int* idx,
                         int ni) override;
    /// On the software renderer a mesh of one colour is drawn into a texture
    /// the size of its screen bounds and shown from there while it keeps its
    /// shape (SdlMeshCache.cpp); others are drawn as triangles().
    void meshTriangles(const Object& owner, const Sprite* sprite, const DrawVertex* v, int nv, const int* idx,
                       int ni) override;

private:
    // A part of a picture, in its own coordinates (0..1 across the whole).
    struct UvRect {
        float u0 = 1, v0 = 1, u1 = 0, v1 = 0;  // empty
        bool empty() const { return u1 <= u0 || v1 <= v0; }
        void add(const UvRect& o);
    };
    struct Picture {
        std::string file;
        SDL_Texture* tex = nullptr;  // null when the file does not decode
        int w = 0, h = 0;            // the texture's pixels
        int fullW = 0, fullH = 0;    // the whole picture's, as made
        int winX = 0, winY = 0;      // where the texture sits in it
        int srcW = 0, srcH = 0;      // the file's
        bool opaque = false;
        bool standIn = false;        // the placeholder of a picture that does not decode
        bool remaking = false;       // a new size is being made on the worker
        int remakes = 0;             // since the scene opened or the screen changed size
        // Drawn size, in pixels of the whole picture: this frame's largest,
        // the size it held over the last frames, the largest since it was made.
        int frameW = 0, frameH = 0, lastW = 0, lastH = 0, maxW = 0, maxH = 0;
        int steady = 0, drawnFrames = 0;
        // What of it shows on the screen: this frame, and over the last frames.
        UvRect frameShown, lastShown;
        int shownSteady = 0;
        bool meshDrawn = false;  // drawn bent: all of it may show
        // A large backdrop decoded whole waits for its first draw, so that
        // only what shows of it becomes its texture.
        MadePicture fresh;
        bool windowed() const { return w != fullW || h != fullH; }
        UvRect window() const;
    };
    struct TextTex {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int w = 0, h = 0, ow = 0, oh = 0, outlinePx = 0;
        long long lastUsed = 0;
    };
    struct Cut {
        Vec2 shift;  // from screen pixels to the picture's
        int w = 0, h = 0;
    };
    static bool cutFor(const DrawRecording& drawn, Cut& cut);
    static SDL_Surface* drawAlone(const DrawRecording& drawn, const Cut& cut, int maxSide);
    void takeFormats();
    Picture* picture(const Sprite& s);
    MadePicture decodeNow(const std::string& file, std::string& why);
    void noteDrawn(Picture& p, const DrawVertex* v, int nv, const int* idx, int ni);
    void madeFrom(Picture& p, const MadePicture& made);
    bool makeTexture(Picture& p, const MadePicture& made, const PictureWindow& part);
    PictureWindow windowFor(const Picture& p, const UvRect& shown, int w, int h) const;
    const DrawVertex* cutToWindow(const Picture& p, const DrawVertex* v, int nv, int ni);
    void resizePictures();
    void sceneChanged(World& world);
    void prepare(World& world, const std::string& scene);
    struct Estimate {
        float picture = 1, backdrop = 1;
    };
    Estimate estimatedScales(World& world) const;
    SDL_Texture* dotTexture();
    TTF_Font* font(const std::string& file, int px);
    void add(SDL_Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni);
    bool copyQuad(SDL_Texture* tex, const DrawVertex* v);
    void flush();
    void releaseIdleMeshes();
    void forgetMeshesOf(SDL_Texture* picture);
    static bool softwareDrawingIntoTextures(SDL_Renderer* r);
    bool opaquePicture(SDL_Texture* tex) const;
    void dropPictureTexture(SDL_Texture* tex);
    bool turnedCopy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, Color tint);
    void forgetTurned(SDL_Texture* tex);
    void releaseIdleTurned();

    SDL_Renderer* r_;
    std::string fontFile_;
    std::unique_ptr<ImagePreload> preload_;
    int outH_ = 0;
    long long frame_ = 0;
    unsigned long long generation_;
    std::unordered_map<std::string, Picture> pictures_;  // by file
    std::string preparing_;                  // the scene whose pictures were asked for ahead
    std::vector<std::string> preparingFiles_;  // and those of its files
    struct Learned {
        int w = 0, h = 0;
        PictureWindow window;
    };
    std::unordered_map<std::string, Learned> learned_;   // by file: the size last wanted on this screen
    std::vector<Picture*> drawn_;                        // pictures drawn this frame
    std::unordered_map<SDL_Texture*, bool> pictureTex_;  // the pictures' textures: whether without an alpha channel
    unsigned long long epoch_ = 0;                       // moves when a picture is released
    unsigned long long loadsSeen_ = 0, preparesSeen_ = 0;
    int outW_ = 0;
    bool banded_ = false;  // the viewport is a band of the window
    int remaking_ = 0;
    uint32_t alphaFormat_ = 0x16362004u;   // SDL_PIXELFORMAT_ARGB8888 until the renderer says
    uint32_t opaqueFormat_ = 0x16161804u;  // SDL_PIXELFORMAT_RGB888
    bool fullSize_ = false;
    Estimate estimate_;  // this frame's first guess at a picture's scale, and the least one is made at
    SDL_Texture* dot_ = nullptr;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTex> texts_;
    // Batch
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<DrawVertex> cutVerts_;
    std::vector<int> batchIdx_;
    DrawScratch scratch_;
    Stats stats_;
    bool ttfReady_ = false;
    struct MaskCache;
    std::shared_ptr<MaskCache> masks_;  // made (with its deleter) where the type is complete
    struct MeshCache;
    std::shared_ptr<MeshCache> meshes_;
    struct TurnedCache;
    std::shared_ptr<TurnedCache> turned_;  // made (with its deleter) where the type is complete
    bool keepMeshes_ = true;
    bool keepTurned_ = true;
};

}  // namespace cb

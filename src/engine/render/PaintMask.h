#pragma once
// A paint-and-erase mask over the picture of the SpriteRenderer on the same
// object. Where the mask is erased the picture is hidden; where it is not, the
// picture shows. The finger paints with a round brush: in Erase mode it hides
// the picture, in Restore mode it paints it back in.
//
//   { "type": "SpriteRenderer", "sprite": "caramel/cream_surface", "sortingOrder": 25 },
//   { "type": "PaintMask", "brushMode": "Restore", "brushRadius": 0.7, "startErased": true }
//
//   mask->fill();                        // all erased: the picture is hidden, fraction 1
//   mask->addProgressListener([](float erased) { ... });
//
// - The grid has one cell per `cellSize` x `cellSize` pixels of the picture and
//   stretches over the picture whatever its size, so swapping the sprite keeps
//   the painting where it is on the picture.
// - The erased fraction counts only cells where the picture is at least half
//   opaque (read from the picture when the mask wakes), so a round cake on a
//   square canvas can be painted full without brushing its empty corners. A
//   picture that cannot be read makes every cell count.
// - While the pointer is held, each frame's movement is one stroke segment
//   from where the finger was, so a fast finger leaves no gaps. A new press,
//   or another finger taking over the pointer, starts a new stroke.
// - Progress is reported after each stroke that touched the picture (changed
//   or not), with the erased fraction, through onProgress (scene wiring) and
//   the listeners added here. Nothing is reported before the mask has first
//   been filled (fill(), or startErased): until then a stroke on a mask that is
//   still clear would report "nothing erased" before its owner has prepared it.
//   fill() and clear() themselves report nothing.
// - The renderer draws the picture with its alpha multiplied by alpha(),
//   uploading the changed cells (takeDirty) when version() moves. On a
//   SkinnedSprite the mask bends with the picture, but strokes land where the
//   unbent picture would be.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/event/Event.h"
#include "engine/render/MaskGrid.h"
#include "engine/scene/Component.h"

namespace cb {

class SpriteRenderer;
struct Sprite;

enum class BrushMode { Erase = 0, Restore = 1 };

class PaintMask : public Component {
public:
    static void describe(TypeBuilder<PaintMask>& t);

    // Scene fields -------------------------------------------------------------
    BrushMode brushMode = BrushMode::Erase;
    /// World units.
    float brushRadius = 0.6f;
    /// Picture pixels per cell side (1 to 64); read when the mask wakes.
    int cellSize = 4;
    /// Starts with every cell erased (the picture hidden); counts as a first fill.
    bool startErased = false;
    /// Strokes come from the pointer; off, only code paints (strokeWorld).
    bool paintWithPointer = true;
    /// Raised after each stroke that touched the picture; read erasedFraction().
    Event onProgress;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnDisable() override;

    // Operations -----------------------------------------------------------------
    void setBrushMode(BrushMode m) { brushMode = m; }
    /// Every cell erased at once: the picture is hidden, the erased fraction is 1.
    void fill();
    /// No cell erased at once: the picture shows whole, the erased fraction is 0.
    void clear();
    /// One stroke segment in world units with the current brush, then the progress report.
    void strokeWorld(Vec2 from, Vec2 to);
    /// 0 (nothing erased) to 1 (all erased); never a scan.
    float erasedFraction() const { return grid_.erasedFraction(); }
    /// The mask has been filled at least once, so strokes report progress.
    bool reporting() const { return filled_; }

    using ListenerId = int;
    /// Called with the erased fraction after each reported stroke while
    /// `owner` lives. A listener may add or remove listeners (itself too)
    /// while being called.
    ListenerId addProgressListener(const Object& owner, std::function<void(float)> fn) {
        return progress_.add(owner, std::move(fn));
    }
    ListenerId addProgressListener(std::function<void(float)> fn) { return progress_.add(std::move(fn)); }
    void removeProgressListener(ListenerId id) { progress_.remove(id); }
    int progressListenerCount() const { return progress_.count(); }

    // For the renderer -------------------------------------------------------------
    /// One byte a cell, row by row from the top of the picture: 255 shown, 0 erased.
    const std::vector<uint8_t>& alpha() const { return grid_.alpha(); }
    int width() const { return grid_.width(); }
    int height() const { return grid_.height(); }
    /// Bumped whenever a cell changes (and when the grid is rebuilt).
    uint64_t version() const { return grid_.version(); }
    /// Cells changed since the last call; the one renderer drawing the mask takes them.
    CellRect takeDirty() const { return grid_.takeDirty(); }

    const MaskGrid& grid() const { return grid_; }
    /// The picture's renderer on this object, or null.
    SpriteRenderer* target() const;

private:
    void build();
    bool worldToCell(const SpriteRenderer& r, Vec2 world, Vec2& cell, CellMetric& metric) const;
    void report();

    MaskGrid grid_;
    bool built_ = false;
    bool filled_ = false;
    int pendingErased_ = -1;  // the last fill (1) or clear (0), -1 before either
    // The stroke in progress.
    bool stroking_ = false;
    int strokeFinger_ = -1;
    Vec2 last_{};
    Listeners<float> progress_;
};

}  // namespace cb

#pragma once
// The cells of a paint-and-erase mask, with no scene behind them: each cell is
// shown (255) or erased (0), and the number of erased cells is kept as cells
// change, so the erased fraction costs nothing to read.
//
//   MaskGrid g;
//   g.resize(256, 128, /*erased=*/true);
//   g.paintSegment({10, 10}, {80, 40}, 6, CellMetric{}, /*erase=*/false);
//   float left = g.erasedFraction();
//
// Cell (i, j) is column i, row j, row 0 at the top of the picture; in cell
// coordinates its centre is (i + 0.5, j + 0.5). A brush covers a cell when the
// cell's centre is within the brush radius of the stroke segment, distances
// taken through a CellMetric (how far one cell step is in brush units), so a
// round brush stays round on a stretched or rotated picture.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace cb {

/// Brush-space length of one cell step along x (u) and along y (v).
struct CellMetric {
    Vec2 u{1, 0};
    Vec2 v{0, 1};
};

/// Cells [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void add(int ax0, int ay0, int ax1, int ay1);
};

class MaskGrid {
public:
    static constexpr uint8_t kShown = 255;
    static constexpr uint8_t kErased = 0;

    /// New size; every cell shown or erased. Sizes below 1 read as 1. Which
    /// cells count is reset to all of them.
    void resize(int width, int height, bool erased);
    int width() const { return w_; }
    int height() const { return h_; }

    /// One byte a cell, row by row from the top: kShown or kErased.
    const std::vector<uint8_t>& alpha() const { return cells_; }
    bool erasedAt(int i, int j) const { return cells_[static_cast<size_t>(j) * w_ + i] == kErased; }

    /// Which cells count towards the erased fraction (nonzero: counts), one
    /// byte a cell; a vector of the wrong size (or empty) makes every cell count.
    void setCounted(std::vector<uint8_t> counted);
    bool counts(int i, int j) const { return counted_.empty() || counted_[static_cast<size_t>(j) * w_ + i] != 0; }
    int countedCells() const { return countedTotal_; }

    /// Every cell erased (true) or shown (false).
    void setAll(bool erased);
    /// Sets the cells covered by a round brush of `radius` moved from a to b
    /// (cell coordinates; a == b stamps once). Returns how many cells the brush
    /// covered, changed or not (0: it missed the grid).
    int paintSegment(Vec2 a, Vec2 b, float radius, const CellMetric& metric, bool erase);

    /// Erased cells among those that count, kept up to date as cells change.
    int erasedCount() const { return erasedCounted_; }
    /// 0 (nothing erased) to 1 (all erased).
    float erasedFraction() const {
        return countedTotal_ > 0 ? static_cast<float>(erasedCounted_) / static_cast<float>(countedTotal_) : 0.0f;
    }
    /// The erased count by looking at every cell (tests and checks only).
    int recountErased() const;

    /// Bumped whenever a cell changes.
    uint64_t version() const { return version_; }
    /// The cells changed since the last takeDirty(), then forgets them.
    CellRect takeDirty() const;
    const CellRect& dirty() const { return dirty_; }

private:
    // Sets cells [i0, i1] of row j.
    void applySpan(int j, int i0, int i1, uint8_t to);

    int w_ = 0, h_ = 0;
    std::vector<uint8_t> cells_;
    std::vector<uint8_t> counted_;
    int countedTotal_ = 0;
    int erasedCounted_ = 0;
    uint64_t version_ = 0;
    mutable CellRect dirty_;  // taken by the one renderer drawing the grid
};

}  // namespace cb

/*
 * Keeps a grid of shown or erased bytes together with a running count of erased cells, a version
 * number and a rectangle of changed cells. A brush stroke is cut into one run of columns for each
 * row it reaches, and applySpan writes each run and updates the count, version and rectangle with
 * it. Resizing and setting the whole grid refresh the same state in one go. Changing which cells
 * count forces a full recount, since the running count is only right for the old choice.
 */
#include "engine/render/MaskGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cb {

// Grows to the box around both rectangles, so it may take in unchanged cells: (0, 0, 1, 1) plus
// (5, 5, 6, 6) gives (0, 0, 6, 6).
void CellRect::add(int ax0, int ay0, int ax1, int ay1) {
    if (ax0 >= ax1 || ay0 >= ay1) return;
    // An empty rectangle is replaced, not merged, or its zeros would stretch the box to the grid's
    // corner.
    if (empty()) {
        *this = {ax0, ay0, ax1, ay1};
        return;
    }
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
}

void MaskGrid::resize(int width, int height, bool erased) {
    w_ = std::max(1, width);
    h_ = std::max(1, height);
    cells_.assign(static_cast<size_t>(w_) * h_, erased ? kErased : kShown);
    // The old choice of counting cells was made for the old size, so it is dropped; setCounted has
    // to come after resize.
    counted_.clear();
    countedTotal_ = w_ * h_;
    erasedCounted_ = erased ? countedTotal_ : 0;
    ++version_;
    dirty_ = {0, 0, w_, h_};
}

void MaskGrid::setCounted(std::vector<uint8_t> counted) {
    if (counted.size() != cells_.size()) counted.clear();
    counted_ = std::move(counted);
    countedTotal_ = 0;
    for (size_t k = 0; k < cells_.size(); ++k)
        if (counted_.empty() || counted_[k]) ++countedTotal_;
    // Must follow the assignment of `counted_`, which the recount reads.
    erasedCounted_ = recountErased();
}

void MaskGrid::setAll(bool erased) {
    if (cells_.empty()) return;
    std::memset(cells_.data(), erased ? kErased : kShown, cells_.size());
    erasedCounted_ = erased ? countedTotal_ : 0;
    ++version_;
    dirty_ = {0, 0, w_, h_};
}

int MaskGrid::recountErased() const {
    int n = 0;
    for (size_t k = 0; k < cells_.size(); ++k)
        if (cells_[k] == kErased && (counted_.empty() || counted_[k])) ++n;
    return n;
}

CellRect MaskGrid::takeDirty() const {
    CellRect d = dirty_;
    // `dirty_` is mutable, so a reader holding a const grid can still empty it.
    dirty_ = {};
    return d;
}

// Needs a valid row and 0 <= i0 <= i1 < w_; paintSegment clips to that before calling, and nothing
// is checked here.
void MaskGrid::applySpan(int j, int i0, int i1, uint8_t to) {
    const size_t row = static_cast<size_t>(j) * w_;
    uint8_t* c = cells_.data() + row;
    const uint8_t* counted = counted_.empty() ? nullptr : counted_.data() + row;
    // Count first, then set the whole span: both loops are branch-free.
    int changed = 0, changedCounted = 0;
    if (counted) {
        for (int i = i0; i <= i1; ++i) {
            const int d = c[i] != to;
            changed += d;
            changedCounted += d & (counted[i] != 0);
        }
    } else {
        for (int i = i0; i <= i1; ++i) changed += c[i] != to;
        changedCounted = changed;
    }
    // Painting over cells already in the wanted state leaves the version and dirty rectangle
    // alone, so it does not look like a change.
    if (changed == 0) return;
    std::memset(c + i0, to, static_cast<size_t>(i1 - i0 + 1));
    // A cell has only two states, so each changed one was in the other state before, and the count
    // moves by exactly that number.
    erasedCounted_ += to == kErased ? changedCounted : -changedCounted;
    ++version_;
    dirty_.add(i0, j, i1 + 1, j + 1);
}

namespace {

struct Span {
    double lo = 1, hi = 0;  // empty while lo > hi
    bool empty() const { return lo > hi; }
    // Also fills a gap between the two spans. That suits a stroke, whose shape is convex, so a row
    // crosses it in one unbroken run.
    void hull(const Span& s) {
        if (s.empty()) return;
        if (empty()) {
            *this = s;
            return;
        }
        lo = std::min(lo, s.lo);
        hi = std::max(hi, s.hi);
    }
    // Spans that do not meet end with lo > hi, which reads as empty.
    void intersect(const Span& s) {
        lo = std::max(lo, s.lo);
        hi = std::min(hi, s.hi);
    }
};

constexpr double kHuge = 1e300;

// x where |p + x u|^2 <= r2.
Span circleSpan(double px, double py, double ux, double uy, double uu, double r2) {
    // Coefficients of uu x^2 + b x + c = 0; its roots are where the row enters and leaves the
    // circle, and a negative discriminant means it misses.
    const double b = 2 * (px * ux + py * uy);
    const double c = px * px + py * py - r2;
    const double disc = b * b - 4 * uu * c;
    if (disc < 0) return {};
    const double s = std::sqrt(disc);
    return {(-b - s) / (2 * uu), (-b + s) / (2 * uu)};
}

// x where lo <= alpha + x beta <= hi.
Span linearSpan(double alpha, double beta, double lo, double hi) {
    // The row runs parallel to the strip, so either all of it is inside or none; dividing by beta
    // would blow up.
    if (std::fabs(beta) < 1e-12) {
        if (alpha >= lo && alpha <= hi) return {-kHuge, kHuge};
        return {};
    }
    double x0 = (lo - alpha) / beta, x1 = (hi - alpha) / beta;
    if (x0 > x1) std::swap(x0, x1);
    return {x0, x1};
}

}  // namespace

// The brush shape is a capsule: a disc at each end and a strip between them. With the default
// metric, a stamp at (2.5, 2.5) of radius 1 covers columns 1 to 3 of row 2 and column 2 of rows 1
// and 3, and returns 5.
int MaskGrid::paintSegment(Vec2 a, Vec2 b, float radius, const CellMetric& metric, bool erase) {
    if (!(radius > 0) || cells_.empty()) return 0;
    const double ux = metric.u.x, uy = metric.u.y, vx = metric.v.x, vy = metric.v.y;
    const double det = ux * vy - vx * uy;
    const double uu = ux * ux + uy * uy;
    // A zero determinant means the two cell steps are parallel and cannot be inverted. Written as
    // a negated test, it turns away NaN too.
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return 0;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return 0;

    // Everything below is in brush units, with the segment's start at the origin.
    const double r = radius, r2 = r * r;
    const double dcx = static_cast<double>(b.x) - a.x, dcy = static_cast<double>(b.y) - a.y;
    const double bx = dcx * ux + dcy * vx, by = dcx * uy + dcy * vy;  // b - a in brush units
    const double len = std::sqrt(bx * bx + by * by);
    const double tx = len > 0 ? bx / len : 1, ty = len > 0 ? by / len : 0;
    const double nx = -ty, ny = tx;

    // Rows the capsule can reach: its box in brush units, taken back to cells.
    double rowLo = kHuge, rowHi = -kHuge;
    const double cx[2] = {std::min(0.0, bx) - r, std::max(0.0, bx) + r};
    const double cy[2] = {std::min(0.0, by) - r, std::max(0.0, by) + r};
    for (double X : cx)
        for (double Y : cy) {
            const double cellY = (-uy * X + ux * Y) / det + a.y;
            rowLo = std::min(rowLo, cellY);
            rowHi = std::max(rowHi, cellY);
        }
    // Row j counts by its centre, j + 0.5: a reach from 2.3 to 5.6 gives rows 2 to 5.
    const int j0 = std::max(0, static_cast<int>(std::ceil(rowLo - 0.5)));
    const int j1 = std::min(h_ - 1, static_cast<int>(std::floor(rowHi - 0.5)));
    const uint8_t to = erase ? kErased : kShown;
    const double un = ux * nx + uy * ny, ut = ux * tx + uy * ty;

    int covered = 0;
    for (int j = j0; j <= j1; ++j) {
        // The row's line in brush units: p(x) = p0 + x u, x the cell-centre column coordinate.
        const double ry = j + 0.5 - a.y;
        const double p0x = -a.x * ux + ry * vx, p0y = -a.x * uy + ry * vy;
        Span s = circleSpan(p0x, p0y, ux, uy, uu, r2);
        if (len > 0) {
            s.hull(circleSpan(p0x - bx, p0y - by, ux, uy, uu, r2));
            // The part of the row within r sideways of the stroke's line, then cut to between its
            // two ends. A stroke of no length has no direction and uses the one disc alone.
            Span strip = linearSpan(p0x * nx + p0y * ny, un, -r, r);
            strip.intersect(linearSpan(p0x * tx + p0y * ty, ut, 0, len));
            s.hull(strip);
        }
        if (s.empty()) continue;
        // Limited while still a double, since a value too large for an int must not reach the
        // casts below.
        const double lo = std::max(s.lo - 0.5, -1.0), hi = std::min(s.hi - 0.5, static_cast<double>(w_));
        const int i0 = std::max(0, static_cast<int>(std::ceil(lo)));
        const int i1 = std::min(w_ - 1, static_cast<int>(std::floor(hi)));
        if (i0 > i1) continue;
        covered += i1 - i0 + 1;
        applySpan(j, i0, i1, to);
    }
    return covered;
}

}  // namespace cb

/*
 * Turns an outline into convex, counter-clockwise pieces of at most eight corners. The outline is
 * tidied first; a convex one goes out whole or as a fan, another is ear-clipped into triangles,
 * and one with next to no signed area or no ear left to cut is replaced by its convex hull. Each
 * piece must pass the same corner, area and spacing test before it is emitted, so slivers can be
 * missing from the result.
 */
#include "engine/physics/internal/PolygonSplit.h"

#include <algorithm>

namespace cb {

namespace {

constexpr size_t kMaxCorners = 8;  // Box2D's polygon limit
constexpr float kMinArea = 1e-5f;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Positive when o, a, b turn left, negative when they turn right: (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return cross(a - o, b - o); }

// Welds near neighbours and removes corners on a straight line; result is CCW.
std::vector<Vec2> tidy(const std::vector<Vec2>& in, float weld) {
    std::vector<Vec2> p;
    for (Vec2 v : in)
        if (p.empty() || distance(p.back(), v) >= weld) p.push_back(v);
    while (p.size() > 1 && distance(p.front(), p.back()) < weld) p.pop_back();
    // Removing a corner changes the angle at its neighbours, so passes repeat until one removes
    // nothing.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Dividing by both edge lengths leaves the sine of the turn, so one limit suits short
            // and long edges alike. The floor keeps the division away from zero.
            const float scale = std::max(distance(a, b) * distance(b, c), 1e-12f);
            if (std::fabs(cross(a, b, c)) / scale < 1e-4f) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

bool isConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

bool usable(const std::vector<Vec2>& piece, float weld) {
    if (piece.size() < 3 || piece.size() > kMaxCorners || signedArea(piece) < kMinArea) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        for (size_t j = i + 1; j < piece.size(); ++j)
            if (distance(piece[i], piece[j]) < weld) return false;
    return true;
}

// A convex outline with too many corners becomes a fan of convex pieces.
void splitFan(const std::vector<Vec2>& p, std::vector<std::vector<Vec2>>& out, float weld) {
    if (p.size() <= kMaxCorners) {
        if (usable(p, weld)) out.push_back(p);
        return;
    }
    // Each piece is corner 0 plus up to seven in a row; stepping by six makes neighbours share an
    // edge. Ten corners give 0 to 7, then 0, 7, 8, 9.
    for (size_t start = 1; start + 1 < p.size(); start += kMaxCorners - 2) {
        std::vector<Vec2> piece{p[0]};
        for (size_t k = start; k < p.size() && piece.size() < kMaxCorners; ++k) piece.push_back(p[k]);
        if (usable(piece, weld)) out.push_back(std::move(piece));
    }
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple CCW polygon; false when no ear is found (the outline
// crosses itself).
bool earClip(std::vector<Vec2> p, std::vector<std::vector<Vec2>>& out, float weld) {
    // Held back until the whole outline is clipped, so a failure adds nothing to out.
    std::vector<std::vector<Vec2>> tris;
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
            const Vec2 a = p[ia], b = p[i], c = p[ic];
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t k = 0; k < p.size() && !blocked; ++k)
                if (k != ia && k != i && k != ic && insideTriangle(p[k], a, b, c)) blocked = true;
            if (blocked) continue;
            tris.push_back({a, b, c});
            // Each cut drops one corner, so the outer loop ends: five corners give two cuts and
            // the last triangle.
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    if (signedArea(p) <= 0) return false;
    tris.push_back(p);
    for (auto& t : tris)
        if (usable(t, weld)) out.push_back(std::move(t));
    return true;
}

}  // namespace

float signedArea(const std::vector<Vec2>& poly) {
    // Shoelace sum: the counter-clockwise unit square adds up to 2 and is halved to 1.
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) a += cross(poly[i], poly[(i + 1) % poly.size()]);
    return a * 0.5f;
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The way back builds the upper chain; t stops it from popping points of the finished lower
    // one.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The last point stored repeats the first.
    h.resize(k - 1);
    return h;
}

SplitResult splitConvex(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces, float weld) {
    pieces.clear();
    SplitResult r;
    const std::vector<Vec2> p = tidy(outline, weld);
    if (p.size() < 3) return r;
    // A figure eight has next to no signed area although it covers some.
    const bool wound = signedArea(p) >= kMinArea;
    if (wound && isConvex(p)) {
        splitFan(p, pieces, weld);
    } else if (!wound || !earClip(p, pieces, weld)) {
        pieces.clear();
        r.usedHull = true;
        splitFan(tidy(convexHull(p), weld), pieces, weld);
    }
    r.ok = !pieces.empty();
    return r;
}

}  // namespace cb

/*
 * Answers pointer questions for UI elements from the screen corners of their rectangle. hitTest()
 * brings the canvas layout up to date before reading corners, so a turned or moved element is
 * tested where it now lies. Without a RectTransform nothing is hit and the span is zero.
 */
#include "engine/render/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace cb {

namespace {

// The point is inside when it lies on the same side of all four edges, whichever way the corners
// run. A near-zero cross product means it is on an edge's line, which decides nothing, so borders
// count as inside.
bool insideQuad(const Vec2 q[4], Vec2 p) {
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::fabs(cross) < 1e-9f) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    return sign != 0;  // a quad of no area takes nothing
}

}  // namespace

RectTransform* Graphic::rect() const { return gameObject().GetComponent<RectTransform>(); }

bool Graphic::hitTest(Vec2 screen, World&) const {
    RectTransform* rt = rect();
    if (!rt) return false;
    Canvas* root = rt->canvas();
    if (!root || !root->enabled()) return false;
    // One layout per frame serves every hit test of that frame.
    UILayout::ensure(*root);
    Vec2 q[4];
    rt->cornersOnScreen(q);
    return insideQuad(q, screen);
}

float Graphic::screenSpan(World&) const {
    RectTransform* rt = rect();
    if (!rt) return 0;
    Vec2 q[4];
    rt->cornersOnScreen(q);
    // The shorter of two adjacent sides: 50 for a 200 x 50 pixel element.
    return std::min((q[1] - q[0]).length(), (q[2] - q[1]).length());
}

PickOrder Graphic::pickOrder() const {
    PickOrder o;
    o.ui = true;
    if (Canvas* root = UILayout::rootCanvasOf(gameObject())) o.canvasOrder = root->drawRank();
    return o;
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace cb

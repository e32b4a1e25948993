/*
 * Builds plain UI objects in canvas units for the local providers. canvas() finds or makes the
 * kept root, the Box helpers describe a placement, and node() turns a Box into a RectTransform.
 * image() and text() each add one component to such a node, and button() adds a press handler to
 * an image.
 */
#include "engine/services/local/internal/TestOverlay.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/scene/World.h"

namespace cb::overlay {

GameObject& canvas(World& world, const std::string& name, int order) {
    // Found by name, so a second call returns the same canvas; `order` then has no effect.
    if (GameObject* g = world.persistentRoot().findChild(name)) return *g;
    Scene* scene = world.activeScene();
    GameObject& root = scene ? scene->root() : world.persistentRoot();
    GameObject* g = root.createChild(name);
    auto* c = g->AddComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceOverlay;
    c->order = order;
    auto* s = g->AddComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {1920, 1080};
    s->matchWidthOrHeight = 1;  // always 1080 units high; width follows the screen
    // Made under the active scene if there is one, then handed over to be kept, so it outlasts
    // that scene.
    world.DontDestroyOnLoad(*g);
    return *g;
}

// The anchors span the parent, so the size is a difference from it: an inset of 6 gives -12, and
// in a 340x120 parent the box is 328x108.
Box stretch(float inset) {
    Box b;
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 1};
    b.size = {-2 * inset, -2 * inset};
    return b;
}

Box centred(Vec2 pos, Vec2 size) {
    Box b;
    b.pos = pos;
    b.size = size;
    return b;
}

Box anchoredAt(Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    Box b;
    // Both anchors are one point, so `size` is the real size and `pos` the offset of the pivot
    // from that point.
    b.anchorMin = b.anchorMax = anchor;
    b.pivot = pivot;
    b.pos = pos;
    b.size = size;
    return b;
}

GameObject& node(GameObject& parent, const std::string& name, const Box& box) {
    GameObject* g = parent.createChild(name);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = box.anchorMin;
    rt->anchorMax = box.anchorMax;
    rt->pivot = box.pivot;
    rt->anchoredPosition = box.pos;
    rt->sizeDelta = box.size;
    return *g;
}

Image& image(World& world, GameObject& parent, const std::string& name, const Box& box, const std::string& sprite,
             Color color, bool blocksTouches) {
    GameObject& g = node(parent, name, box);
    auto* img = g.AddComponent<Image>();
    if (!sprite.empty()) {
        img->sprite = world.assets().sprite(sprite);
        // A missing picture is not fatal: the box is still drawn in its colour, so the element
        // keeps its place and its touches.
        if (!img->sprite) log::warning("overlay: no sprite \"" + sprite + "\"; drawing a plain box");
    }
    img->color = color;
    // Only pictures keep their proportions; a plain box must fill its whole rectangle, as outlines
    // and dim sheets rely on.
    img->preserveAspect = img->sprite != nullptr;
    img->raycastTarget = blocksTouches;
    return *img;
}

Text& text(GameObject& parent, const std::string& name, const Box& box, const std::string& s, float size,
           Color color) {
    GameObject& g = node(parent, name, box);
    auto* t = g.AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAlign::Center;
    return *t;
}

Button& button(World& world, GameObject& parent, const std::string& name, const Box& box, const std::string& sprite,
               std::function<void()> onClick) {
    // Must block touches, or the button would get no presses. A caller may recolour the white
    // image afterwards.
    Image& img = image(world, parent, name, box, sprite, Color::white(), true);
    auto* b = img.gameObject().AddComponent<Button>();
    b->onClick.AddListener(std::move(onClick));
    return *b;
}

}  // namespace cb::overlay

#pragma once
// UI: canvases, rect transforms, images, texts and buttons.
//
// A Canvas lays out its RectTransform descendants in canvas units. With a
// CanvasScaler (ScaleWithScreenSize) one canvas unit is
//   scale = lerp(log2(screenW/refW), log2(screenH/refH), match) as a power of two
// screen pixels, the usual width-or-height match. Overlay canvases draw over
// everything; camera canvases draw through their camera (still after the world,
// below overlay canvases); world canvases are placed by their transform like
// sprites (one canvas unit = one local unit of the canvas object).
//
// UI objects have real transforms: a screen-space canvas is kept in front of
// its camera (main camera when none is set), scaled so one canvas unit is
// scaleFactor pixels, and each RectTransform keeps its Transform's local x/y
// at the pivot point its anchors and anchoredPosition give. So world
// positions of UI elements line up with the world under the camera, and a
// move of the Transform (a tween, a clone placed at a world position) is
// taken back into anchoredPosition at the next layout. Layout runs every
// frame after the tweens (drawn or not), before each render and before the
// first hit test of a frame.
//
// A RectTransform's rect comes from its parent rect, anchors (0..1 of the
// parent), pivot and anchoredPosition/sizeDelta; the object's Transform adds
// localScale and localEulerAngles about the pivot. An object under a canvas
// without a RectTransform stretches over its parent's rect.
#include "engine/core/Math.h"

namespace cb {

class Canvas;
class GameObject;
class World;

/// Lays out every canvas of the world (the renderer and hit tests call it).
class UILayout {
public:
    /// Lays out once per frame (or always with `force`, as the renderer does
    /// after the frame's tweens have moved things).
    static void ensure(World& world, bool force = false);
    /// Lays out one root canvas unless that was done this frame.
    static void ensure(Canvas& root);
    /// Canvas-local units to screen pixels for a root canvas (origin bottom-left).
    static bool canvasToScreen(const Canvas& root, Affine& out);
    /// The object's local space to screen pixels, through its root canvas.
    static bool objectToScreen(const GameObject& obj, Affine& out, Canvas** root = nullptr);
    /// The topmost canvas among `obj` and its ancestors, or null.
    static Canvas* rootCanvasOf(const GameObject& obj);

private:
    static void layoutCanvas(World& world, Canvas& c);
    static void layoutChildren(GameObject& parent, Vec2 pmin, Vec2 psize);
};

}  // namespace cb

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
#include <string>

#include "engine/core/AssetTypes.h"
#include "engine/event/Event.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    float planeDistance = 100;
    int order = 0;  // scene field "sortingOrder"

    /// Canvas units to screen pixels (1 without a scaler; 1 in world space).
    float scaleFactor() const;
    /// The canvas's own size in canvas units (screen / scaleFactor for screen modes).
    Vec2 size() const;
    /// No Canvas above it: it places and draws its subtree. A nested canvas is
    /// laid out and drawn as part of its root canvas.
    bool isRoot() const;
    /// The camera a screen-space canvas sits in front of: worldCamera, else the main camera.
    Camera* camera() const;
    /// Drawing and picking rank among canvases: overlay canvases above the
    /// others, then by sortingOrder.
    int drawRank() const;
    /// A root canvas lays itself out every frame after the tweens, so UI
    /// transforms are current whether or not anything is drawn.
    void AnimationUpdate(float dt) override;

private:
    friend class UILayout;
    mutable Camera* seenCamera_ = nullptr;
    mutable Ref<Camera> cameraRef_;
    long long layoutFrame_ = -1;  // frame of its last layout
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    static void describe(TypeBuilder<CanvasScaler>& t);

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // for ConstantPixelSize

    float computeScale(int screenW, int screenH) const;
};

class RectTransform : public Component, public AnchoredTweenTarget {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Awake() override;

    Vec2 tweenAnchored() const override { return anchoredPosition; }
    void setTweenAnchored(Vec2 p) override { anchoredPosition = p; }

    /// The rect in its canvas's units: bottom-left corner and size, before the
    /// transform's own scale and rotation (origin at the canvas's bottom-left).
    /// This and screenCorners lay the UI out first, so they see changes made
    /// earlier in the frame.
    void canvasRect(Vec2& min, Vec2& size) const;
    /// The four corners on screen (pixels, origin bottom-left), scale and
    /// rotation applied: bottom-left, top-left, top-right, bottom-right.
    void screenCorners(Vec2 out[4]) const;
    /// The root canvas above (or on) this object, or null.
    Canvas* canvas() const;
    /// The rect in the object's own local space (origin at the pivot), as of the last layout.
    Vec2 localRectMin() const { return rectMin_; }
    Vec2 rectSize() const { return rectSize_; }

private:
    friend class UILayout;
    friend class Graphic;
    void prime();
    void cornersOnScreen(Vec2 out[4]) const;  // as of the last layout
    Vec2 rectMin_{-50, -50}, rectSize_{100, 100};
    Vec2 lastLocal_{};     // local x/y the last layout wrote
    bool primed_ = false;  // lastLocal_ is meaningful
};

/// Base of drawn UI elements; the object needs a RectTransform.
class Graphic : public Component, public ColorTweenTarget, public PointerTarget {
public:
    static void describe(TypeBuilder<Graphic>& t);

    Color color = Color::white();
    bool raycastTarget = true;

    Color tweenColor() const override { return color; }
    void setTweenColor(Color c) override { color = c; }
    bool hitTest(Vec2 screen, World& world) const override;
    float screenSpan(World& world) const override;
    PickOrder pickOrder() const override;
    bool pressable() const override { return raycastTarget; }
    RectTransform* rect() const;
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic, public FillTweenTarget {
public:
    static void describe(TypeBuilder<Image>& t);

    const Sprite* sprite = nullptr;  // null: a plain rectangle of `color`
    bool filled = false;  // draw only fillAmount of the picture
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    float fillAmount = 1;
    bool preserveAspect = false;

    float tweenFill() const override { return fillAmount; }
    void setTweenFill(float f) override { fillAmount = clamp01(f); }
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Graphic {
public:
    static void describe(TypeBuilder<Text>& t);

    std::string text;
    const Font* font = nullptr;  // null: the bundled font
    float fontSize = 48;         // canvas units
    TextAlign alignment = TextAlign::Center;
    Color outlineColor = Color::hex(0x5B3A29);
    float outline = 0;           // canvas units, 0 for none
    Text() { raycastTarget = false; }
};

/// Raises onClick when a press that began on its object is released over it,
/// while interactable. Shrinks a little while held, so a child sees the press.
class Button : public Component {
public:
    static void describe(TypeBuilder<Button>& t);

    bool interactable = true;
    Event onClick;
    float pressedScale = 0.92f;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnDisable() override;
    /// Raises onClick now when interactable (tests, autoplay).
    void click();

private:
    void restore();
    bool held_ = false;
    Vec3 restScale_{1, 1, 1};
    Vec2 pressedAt_{};  // screen point of the press
};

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

private:
    static void layoutCanvas(World& world, Canvas& c);
    static void layoutChildren(GameObject& parent, Vec2 pmin, Vec2 psize);
};

}  // namespace cb

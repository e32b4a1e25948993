#pragma once
// UI: canvases, rect transforms, images, texts and buttons.
//
// A Canvas lays out its RectTransform descendants in canvas units. With a
// CanvasScaler (ScaleWithScreenSize) one canvas unit is
//   scale = lerp(log2(screenW/refW), log2(screenH/refH), match) as a power of two
// screen pixels, the usual width-or-height match. Overlay canvases draw over
// everything; camera canvases draw at planeDistance through their camera (still
// after the world, as the game uses them); world canvases are placed by their
// transform like sprites (one canvas unit = one world unit times the canvas
// object's scale).
//
// A RectTransform's rect comes from its parent rect, anchors (0..1 of the
// parent), pivot and anchoredPosition/sizeDelta; the object's Transform still
// adds localScale and localEulerAngles about the pivot, and localPosition.z.
#include <string>

#include "engine/assets/AssetTypes.h"
#include "engine/event/Event.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenTargets.h"

namespace cb {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    float planeDistance = 100;
    int order = 0;  // scene field "sortingOrder"

    /// Canvas units to screen pixels (1 without a scaler).
    float scaleFactor() const;
    /// The canvas's own size in canvas units (screen / scaleFactor for screen modes).
    Vec2 size() const;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;  // 0 width, 1 height
    float scaleFactor = 1;         // for ConstantPixelSize

    float computeScale(int screenW, int screenH) const;
};

class RectTransform : public Component, public AnchoredTweenTarget {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    Vec2 tweenAnchored() const override { return anchoredPosition; }
    void setTweenAnchored(Vec2 p) override { anchoredPosition = p; }

    /// The rect in its canvas's units: bottom-left corner and size, before the
    /// transform's own scale and rotation.
    void canvasRect(Vec2& min, Vec2& size) const;
    /// The four corners on screen (pixels, origin bottom-left), scale and rotation applied.
    void screenCorners(Vec2 out[4]) const;
    Canvas* canvas() const;
};

/// Base of drawn UI elements; the object needs a RectTransform.
class Graphic : public Component, public ColorTweenTarget, public PointerTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color tweenColor() const override { return color; }
    void setTweenColor(Color c) override { color = c; }
    bool hitTest(Vec2 screen, World& world) const override;
    PickOrder pickOrder() const override;
    bool pressable() const override { return raycastTarget; }
    RectTransform* rect() const;
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic, public FillTweenTarget {
public:
    const Sprite* sprite = nullptr;
    bool filled = false;  // draw only fillAmount of the picture
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;   // 0 left/bottom, 1 right/top
    float fillAmount = 1;
    bool preserveAspect = false;

    float tweenFill() const override { return fillAmount; }
    void setTweenFill(float f) override { fillAmount = clamp01(f); }
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Graphic {
public:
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
    bool interactable = true;
    Event onClick;
    float pressedScale = 0.92f;

    void OnPointerDown() override;
    void OnPointerUp() override;
    /// Raises onClick now (tests, autoplay).
    void click();

private:
    bool held_ = false;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace cb

#pragma once
// Screen adaptation: the camera's orthographic size (half the visible height)
// comes from the screen's aspect ratio, so a scene shows the same middle on
// every phone and tablet from 4:3 to beyond 2:1; a few named objects and
// canvas scalers are nudged for some ratios.
//
// The ratio is width / height rounded to two decimals, halves to even, and
// compared with the band limits as single-precision values, so 1.5, 1.6 and
// 1.7 land in the bands that start or end at them as written.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/UI.h"
#include "game/station/GameComponent.h"

namespace game {
/// The rounded aspect ratio of a screen (0 for a screen of no height).
float roundedAspect(int width, int height);
/// The rounded aspect ratio of the view the world's main camera frames now
/// (the screen above the strip kept for the banner).
float roundedAspect(const cb::World& world);
/// The camera size of the band of rounded ratio `r` (the ordinary scenes' table).
float bandSize(float r);
/// A ratio as the debug log writes it: shortest form ("1.33", "2.2").
std::string aspectText(float r);
}  // namespace game

namespace game {
/// What an adapter changed, as the scene had it: a screen that turns or
/// resizes gets its new band's layout from the scene's own values, never on
/// top of the band it leaves.
class LayoutMemo {
public:
    // Each takes the adapter's field, which must outlive the memo.
    void keepCamera(cb::Camera*& field);
    void keepScaler(cb::CanvasScaler*& field);
    void keepObject(cb::GameObject*& field);
    void restore() const;

private:
    std::vector<std::function<void()>> restores_;
};
}  // namespace game

/// The adapter of the ordinary scenes.
class MultiRez : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<MultiRez>& t);

    cb::CanvasScaler* canvasObjScale = nullptr;
    cb::GameObject* Video_Popup = nullptr;
    cb::CanvasScaler* canvasObj1 = nullptr;
    bool notstreach = false;  // very wide screens: camera size only
    cb::GameObject* Loading_Gameobject = nullptr;
    float aspect = 0;
    cb::Camera* _cam = nullptr;
    cb::GameObject* sharescreen = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// Lays the scene out again when the screen's shape changed.
    void Update() override;
    void OnDestroy() override;

private:
    void setSize(float s);
    void placeShareScreen(float scale);
    void enablingBand();
    void startingBand();
    void reserveBannerStrip();
    void fitBackdrop();
    void relayoutIfChanged();

    game::LayoutMemo memo_;
    float laidOutFor_ = 0;
    int screenListener_ = 0;
};

/// The adapter of a scene with a character, a cake pack and a gift pack.
class MultiRezMiniGame : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<MultiRezMiniGame>& t);

    cb::CanvasScaler* canvasObjScale = nullptr;
    cb::GameObject* BgParent = nullptr;
    cb::GameObject* charcter = nullptr;
    cb::GameObject* giftpack = nullptr;
    cb::GameObject* cakepack = nullptr;
    cb::Camera* _cam = nullptr;

    void Awake() override;
    void Start() override;
    /// Lays the scene out again when the screen's shape changed.
    void Update() override;

private:
    bool need(const void* p, const char* field) const;
    void layOut();

    game::LayoutMemo memo_;
    float laidOutFor_ = 0;
};

/// Tablet test by physical screen size, for code that wants it. Only static
/// tests: nothing of it lives on an object, so no scene places it.
class TabletDetector {
public:
    /// The world's screen's diagonal in inches from its pixels and dots per
    /// inch; 0 when the device does not know its density.
    static float DeviceDiagonalSizeInInches(cb::World& world);
    /// Diagonal above 6.5 inches, and the long side less than twice the short one.
    static bool IsTablet(cb::World& world);
    /// The same tests for a given screen.
    static float diagonalInches(int width, int height, float dpi);
    static bool isTablet(int width, int height, float dpi);
};

/// Keeps one overlay canvas across scene loads and gives it each new scene's
/// main camera.
class CameraToCanvas : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CameraToCanvas>& t);

    cb::Canvas* canvas = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void AssignCameraToCanvas();

private:
    int listener_ = 0;
};

/// Pops a grid of buttons in, all together, every time it is shown.
class GridPopup : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<GridPopup>& t);

    cb::Vec3 Scale_value{1, 1, 1};
    std::vector<cb::GameObject*> grid_Buttons;

    static constexpr float kGrow = 0.3f;
    static constexpr float kDelay = 0.15f;

    void OnEnable() override;
};

#pragma once
#include "game/screen/LayoutMemo.h"
#include "game/station/GameComponent.h"

namespace cb {
class Camera;
class CanvasScaler;
}  // namespace cb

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

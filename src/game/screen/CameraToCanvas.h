#pragma once
#include "game/station/GameComponent.h"

namespace cb {
class Canvas;
}  // namespace cb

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

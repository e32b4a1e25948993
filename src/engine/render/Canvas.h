#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace cb {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Component {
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

}  // namespace cb

#pragma once
// Orthographic camera looking along +z. orthographicSize is half the view's
// height in world units; the width follows the screen's aspect ratio.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace cb {

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    float orthographicSize = 5;
    Color backgroundColor = Color::hex(0xFFF4E0);
    bool isMain = true;  // the scene's main camera ("MainCamera")
    int depth = 0;

    /// Cameras tell their World when they come and go; World::mainCamera picks from those.
    void OnEnable() override;
    void OnDisable() override;

    /// The shape of the view: the screen's width over the height it frames
    /// (the screen above the strip the World keeps clear at its bottom).
    float aspect() const;
    float viewWidth() const { return orthographicSize * 2 * aspect(); }
    /// Screen pixels (origin bottom-left) to world, at z = 0.
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
    /// Pixels per world unit on the current screen.
    float pixelsPerUnit() const;
    /// The screen pixel the camera's position is drawn at: the middle of the framed view.
    Vec2 viewCentre() const;
};

}  // namespace cb

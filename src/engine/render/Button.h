#pragma once
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace cb {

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

}  // namespace cb

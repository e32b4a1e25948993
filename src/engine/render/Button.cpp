#include "engine/render/Button.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cb {

void Button::OnPointerDown() {
    if (!interactable) return;
    held_ = true;
    pressedAt_ = world().input().pointerScreen();
    restScale_ = transform().localScale();
    transform().setLocalScale(restScale_ * pressedScale);
}

void Button::restore() {
    if (!held_) return;
    held_ = false;
    transform().setLocalScale(restScale_);
}

void Button::OnPointerUp() {
    const bool wasHeld = held_;
    restore();
    if (!wasHeld || !interactable) return;
    // A release over the button (or something on it) counts, and so does a
    // finger that never left the spot it pressed: a button still sliding in
    // may have moved on from under a tap, which was meant for it all the same.
    World& w = world();
    const Vec2 at = w.input().pointerScreen();
    const float slop = 0.02f * static_cast<float>(std::min(w.screenWidth, w.screenHeight));
    if ((at - pressedAt_).length() <= slop) {
        onClick.Invoke();
        return;
    }
    for (GameObject* o = w.pointer().pick(at); o; o = o->parent())
        if (o == &gameObject()) {
            onClick.Invoke();
            return;
        }
}

void Button::OnDisable() { restore(); }

void Button::click() {
    if (interactable) onClick.Invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedScale", &Button::pressedScale)
        .method("click", &Button::click);
}

}  // namespace cb

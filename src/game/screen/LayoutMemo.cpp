/*
 * Stores one closure per kept field, each holding the values found at that moment, and replays
 * them all on restore. Keep calls must therefore come before the adapter's first change.
 */
#include "game/screen/LayoutMemo.h"

#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/scene/GameObject.h"

namespace game {

// The fields are the adapter's own: a target that went since is forgotten
// (its field set to null) rather than touched.
void LayoutMemo::keepCamera(cb::Camera*& field) {
    if (!field) return;
    const float size = field->orthographicSize;
    const cb::Vec3 at = field->transform().localPosition();
    // The values are copied but the field is held by reference, so restore also points the field
    // back at the kept camera if the adapter has switched to another since.
    restores_.push_back([&field, ref = cb::Ref<cb::Camera>(field), size, at] {
        field = ref.get();
        if (!field) return;
        field->orthographicSize = size;
        field->transform().setLocalPosition(at);
    });
}

void LayoutMemo::keepScaler(cb::CanvasScaler*& field) {
    if (!field) return;
    const float match = field->matchWidthOrHeight;
    restores_.push_back([&field, ref = cb::Ref<cb::CanvasScaler>(field), match] {
        field = ref.get();
        if (field) field->matchWidthOrHeight = match;
    });
}

// Keeps scale and position only; a rotation changed by the adapter would not be put back.
void LayoutMemo::keepObject(cb::GameObject*& field) {
    if (!field) return;
    const cb::Vec3 scale = field->transform().localScale(), at = field->transform().localPosition();
    restores_.push_back([&field, ref = cb::Ref<cb::GameObject>(field), scale, at] {
        field = ref.get();
        if (!field) return;
        field->transform().setLocalScale(scale);
        field->transform().setLocalPosition(at);
    });
}

void LayoutMemo::restore() const {
    // The list is not emptied, so the same values can be restored at every later screen change.
    for (const auto& r : restores_) r();
}

}  // namespace game

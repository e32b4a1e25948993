#pragma once
// Something the pointer can press: a 2D collider on a sprite, or a UI graphic.
// The router asks every enabled target on an active object whether the
// pointer is over it and gives the press to the topmost.
#include "engine/core/Math.h"

namespace cb {

class World;
class GameObject;

struct PickOrder {
    bool ui = false;        // UI is above the world
    int canvasOrder = 0;    // among UI: higher canvas sorting is above
    int sortingOrder = 0;   // among sprites: the object's renderer order
    float z = 0;            // nearer the camera (smaller z) is above
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    /// True when the screen point (pixels, origin bottom-left) is over the target.
    virtual bool hitTest(Vec2 screen, World& world) const = 0;
    virtual PickOrder pickOrder() const = 0;
    /// Off while the target must not take presses (a disabled collider, a
    /// non-interactable button).
    virtual bool pressable() const = 0;
    /// A background target (the room's props) only gets a press that no
    /// other target under the pointer takes, and a finger on it counts as
    /// resting on nothing, so a later finger may still take over.
    virtual bool backgroundLayer() const { return false; }
    /// The smaller side of the target's box on the screen, in pixels (0 when
    /// unknown): how far assist mode grows its touch area.
    virtual float screenSpan(World& world) const { return 0; }
};

}  // namespace cb

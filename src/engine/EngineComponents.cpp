// Every engine component type that scene files may name, with its fields.
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

namespace cb {

// The quoted names are separate from the C++ ones: renaming a member leaves them as they are,
// while changing a string changes what a scene file has to say.
void registerEngineComponents(Registry& reg) {
    reg.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("isMain", &Camera::isMain)
        .field("depth", &Camera::depth);

    reg.add<Collider2D>("Collider2D").field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
    // Each shape lists only the field it adds; offset and isTrigger are listed once, on
    // Collider2D, which is registered before them.
    reg.addDerived<BoxCollider2D, Collider2D>("BoxCollider2D").field("size", &BoxCollider2D::size);
    reg.addDerived<CircleCollider2D, Collider2D>("CircleCollider2D").field("radius", &CircleCollider2D::radius);
    reg.addDerived<PolygonCollider2D, Collider2D>("PolygonCollider2D").field("points", &PolygonCollider2D::points);
}

}  // namespace cb

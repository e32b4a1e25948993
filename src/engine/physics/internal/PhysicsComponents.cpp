/*
 * Tells the registry which Rigidbody2D fields can be reached by name and which words stand for the
 * three body types.
 */
#include "engine/physics/internal/PhysicsComponents.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Registry.h"

namespace cb {

void registerPhysicsComponents(Registry& reg) {
    // The bodyType field below looks its words up under this enum name, so both strings must
    // match.
    reg.addEnum("RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    reg.add<Rigidbody2D>("Rigidbody2D")
        .enumField("bodyType", &Rigidbody2D::bodyType, "RigidbodyType2D")
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("simulated", &Rigidbody2D::simulated);
}

}  // namespace cb

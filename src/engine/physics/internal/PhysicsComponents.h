#pragma once
// Registers the physics component types (Rigidbody2D and its enum) that scene
// files may name. The colliders are registered with the other engine types.
namespace cb {
class Registry;
void registerPhysicsComponents(Registry& reg);
}  // namespace cb

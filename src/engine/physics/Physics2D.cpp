#include "engine/physics/Physics2D.h"

#include "engine/scene/World.h"

namespace cb {

// Filled in by the Box2D adapter.
struct Physics2D::Impl {};

Physics2D::Physics2D(World& w) : world_(w), impl_(std::make_unique<Impl>()) {}
Physics2D::~Physics2D() = default;
void Physics2D::step(float) {}
void Physics2D::clear() {}

}  // namespace cb

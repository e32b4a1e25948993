#include "game/strawberry/EdgeCol.h"

#include "engine/scene/Registry.h"
void EdgeCol::OnCollisionEnter2D(cb::GameObject& other) {
    if (going_ || other.name() != kEdgeName) return;
    going_ = true;  // a second touch must not bring the removal forward
    Destroy(&gameObject(), 0.5f);
    OnMiss.Invoke();
}

void EdgeCol::describe(cb::TypeBuilder<EdgeCol>& t) {
    t.field("OnMiss", &EdgeCol::OnMiss);
}

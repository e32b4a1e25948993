/*
 * Switches off the polygon collider on another object, ob.
 */
#include "game/helpers/ofpoly.h"

#include "engine/core/Log.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/scene/Registry.h"

void ofpoly::polo() {
    // An unset ob and an ob without the collider end alike: a warning with this object's path, and
    // nothing changes.
    auto* poly = ob ? ob->GetComponent<cb::PolygonCollider2D>() : nullptr;
    if (!poly) {
        cb::log::warning("ofpoly on " + gameObject().path() + ": no polygon collider to switch off");
        return;
    }
    poly->setEnabled(false);
}

void ofpoly::describe(cb::TypeBuilder<ofpoly>& t) {
    t.field("ob", &ofpoly::ob).method("polo", &ofpoly::polo);
}

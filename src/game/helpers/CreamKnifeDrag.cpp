#include "game/helpers/CreamKnifeDrag.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

void CreamKnifeDrag::Start() { startUp(); }

// The tool may be added in the frame before a press, and presses are routed
// before Start runs: whichever comes first takes the knife's home and orders.
void CreamKnifeDrag::startUp() {
    if (started_) return;
    started_ = true;
    _cam = world().mainCamera();
    Pos = transform().localPosition();
    Curr_Sp = gameObject().GetComponent<cb::SpriteRenderer>();
    Sort = Curr_Sp ? Curr_Sp->order : 0;
    Child_Sp = gameObject().childCount() > 0 ? gameObject().child(0)->GetComponent<cb::SpriteRenderer>() : nullptr;
}

bool CreamKnifeDrag::pointerWorld(cb::Vec3& out) {
    // A scene may swap its camera; the one taken at start-up is only a first guess.
    if (!_cam || !_cam->alive()) _cam = world().mainCamera();
    if (!_cam) return false;
    out = _cam->screenToWorld(world().input().pointerScreen());
    out.z = screenPoint.z;
    return true;
}

void CreamKnifeDrag::OnPointerDown() {
    if (!live()) return;
    startUp();
    held_ = true;
    // Caught mid-hop: the finger wins over the way home.
    hop_.kill();
    cb::Vec3 p;
    if (pointerWorld(p)) offset = transform().position() - p;
    if (Curr_Sp) Curr_Sp->setSortingOrder(kHeldOrder);
    if (Child_Sp) Child_Sp->setSortingOrder(kHeldOrder + 1);
}

void CreamKnifeDrag::OnPointerDrag() {
    if (!live()) return;
    // Added while the finger was already on the knife: take hold where the
    // finger is now, so the knife does not jump to centre itself on it.
    if (!held_) OnPointerDown();
    cb::Vec3 p;
    if (pointerWorld(p)) transform().setPosition(p + offset);
}

void CreamKnifeDrag::OnPointerUp() {
    if (!live()) return;
    startUp();
    held_ = false;
    // The hop's ending holds what it needs by value: it still lands and puts
    // the orders back if a station removes the tool during the hop.
    cb::Transform* t = &transform();
    cb::Ref<cb::SpriteRenderer> curr(Curr_Sp), child(Child_Sp);
    const cb::Vec3 home = Pos;
    const int sort = Sort;
    hop_ = Tw().jumpLocal(*t, home, 1, 1, kHomeHop).onComplete([t, curr, child, home, sort] {
        t->setLocalPosition(home);
        if (curr) curr->setSortingOrder(sort);
        if (child) child->setSortingOrder(sort + 1);
    });
}

void CreamKnifeDrag::OnEnableFalse() { Destroy(this); }

void CreamKnifeDrag::describe(cb::TypeBuilder<CreamKnifeDrag>& t) {
    // Added by the cream stations at run time, never placed in a scene; its
    // fields are its own working state.
    t.method("OnEnableFalse", &CreamKnifeDrag::OnEnableFalse);
}

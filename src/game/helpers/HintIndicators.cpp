/*
 * Starts endless tweens that slide, turn or bob an object, and stores them in the base class,
 * whose enable and disable hooks resume and pause the whole list. The tweens are built in Start
 * from the component's fields or its position at that moment. The spinner keeps no tween and steps
 * its angle on each update, while the collider switch acts only when its method is called.
 */
#include "game/helpers/HintIndicators.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/helpers/NameValueTween.h"

// With an empty list, as before Start has stored anything, this does nothing.
void LoopingIndicator::OnEnable() {
    for (auto& t : tweens_) t.play();
}

void LoopingIndicator::OnDisable() {
    for (auto& t : tweens_) t.pause();
}

void IndicationMov::Start() {
    keep(Tw().localMove(transform(), MovementPos, Timer).loops(-1, cb::LoopType::Restart));
    if (Rot) keep(Tw().rotateLocal(transform(), {0, 0, Rotz}, Timer).loops(-1, cb::LoopType::Restart));
}

void IndiRot::Start() {
    // The field's name is older than its meaning: neither setting goes there and back.
    const cb::LoopType kind = Yoyo ? cb::LoopType::Restart : cb::LoopType::Incremental;
    // With zPos 90 and a start angle of 0, Restart turns 0 to 90 and jumps back to 0, while
    // Incremental goes on from 90 to 180, then to 270.
    keep(Tw().rotateLocal(transform(), {0, 0, zPos}, Timer).loops(-1, kind));
}

void DownArrowEffect1::Start() {
    keep(game::MoveTo(gameObject(), {{"y", y_pos},
                                     {"z", -1.0f},
                                     {"islocal", true},
                                     {"time", 0.5f},
                                     {"easetype", "linear"},
                                     {"looptype", "pingpong"}}));
}

void DownArrowEffect::Start() {
    const cb::Vec3 p = transform().position();
    // The target is a fixed world point taken from the position at Start: from y = 3 it bobs
    // between 3 and 2.8. Since `position` names all three axes, x is rewritten on each step too.
    keep(game::MoveTo(gameObject(), {{"position", cb::Vec3{p.x, p.y - 0.2f, -1}},
                                     {"time", 0.5f},
                                     {"easetype", "easeOutSine"},
                                     {"looptype", "pingpong"}}));
}

void Z::Update() {
    // Scaling by the frame time keeps the rate independent of frame rate: at 200, a 0.02 s frame
    // takes off 4 degrees.
    speed -= world().deltaTime() * multiple;
    // The x and y angles are set to zero on each update, so a tilt given elsewhere does not last.
    transform().setEulerAngles({0, 0, speed});
}

void ofpoly::polo() {
    // An unbound `ob` and an object without the collider both give null, so one warning covers
    // both.
    auto* poly = ob ? ob->GetComponent<cb::PolygonCollider2D>() : nullptr;
    if (!poly) {
        cb::log::warning("ofpoly on " + gameObject().path() + ": no polygon collider to switch off");
        return;
    }
    poly->setEnabled(false);
}

void IndicationMov::describe(cb::TypeBuilder<IndicationMov>& t) {
    t.field("MovementPos", &IndicationMov::MovementPos)
        .field("Timer", &IndicationMov::Timer)
        .field("Rot", &IndicationMov::Rot)
        .field("Rotz", &IndicationMov::Rotz);
}

void IndiRot::describe(cb::TypeBuilder<IndiRot>& t) {
    t.field("zPos", &IndiRot::zPos)
        .field("Timer", &IndiRot::Timer)
        .field("Yoyo", &IndiRot::Yoyo);
}

void DownArrowEffect1::describe(cb::TypeBuilder<DownArrowEffect1>& t) {
    t.field("y_pos", &DownArrowEffect1::y_pos);
}

void Z::describe(cb::TypeBuilder<Z>& t) {
    t.field("speed", &Z::speed).field("multiple", &Z::multiple);
}

void ofpoly::describe(cb::TypeBuilder<ofpoly>& t) {
    t.field("ob", &ofpoly::ob).method("polo", &ofpoly::polo);
}

void nextoffinger::describe(cb::TypeBuilder<nextoffinger>& t) {
    t.method("hand", &nextoffinger::hand);
}

void ScreenRecorder::describe(cb::TypeBuilder<ScreenRecorder>& t) {
    t.method("TakeScreenshot", &ScreenRecorder::TakeScreenshot);
}

/*
 * Runs the oven station as timed routines around two taps. Start slides the tin in and then
 * unlocks the door; OvenDoorOpen unlocks the tin; CakeMoldClick starts OvenWork, which plays the
 * whole bake and hands over to the next scene. The two colliders act as the gates between steps,
 * each switched off once its tap is used. Within a routine the waits are matched to the tween
 * lengths, so changing one usually means changing the other.
 */
#include "game/oven/OvenBake.h"

#include "engine/scene/Registry.h"
#include "game/station/CrossScene.h"
#include "game/station/ContinuousBuzz.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

namespace {
// These helpers skip unset scene references, so sounds, hints and colliders are optional.
// CakeMold, OvenDoor, Knob, Fan and the cake sprites are used directly and must be set.
void play(AudioSource* s) {
    if (s) s->Play();
}
void show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void enable(Collider2D* c, bool on) {
    if (c) c->setEnabled(on);
}
}  // namespace

void OvenBake::Start() { StartRoutine(Entry()); }

Routine OvenBake::Entry() {
    Tw().localMoveX(CakeMold->transform(), 0.0f, 0.5f);
    play(EnterSound);
    // Matches the 0.5 s slide, so the door takes no tap until the tin has arrived.
    co_await Wait(0.5);
    enable(_OvenDoor, true);
    show(OvenIndi, true);
}

void OvenBake::OvenDoorOpen() {
    if (OvenDoor->sprite == Close) OvenDoor->sprite = Open;
    play(OpenDoorSound);
    // The tap passes from the door to the tin: this collider goes off as the tin's comes on below.
    enable(_OvenDoor, false);
    show(OvenIndi, false);
    show(MoldIndi, true);
    enable(_CakeMold, true);
}

void OvenBake::CakeMoldClick() {
    StartRoutine(OvenWork());
    show(MoldIndi, false);
    // With the collider off, a second tap cannot start another OvenWork on the same tin.
    enable(_CakeMold, false);
}

void OvenBake::Loopibration() { StartRoutine(waitVibra(*this, StopVibrate)); }

// Counted from the tap, the waits put OnBakeStart at about 1.5 s (0.7 + 0.8), OnComplete at about
// 7.0 s (after 0.3 + 1.2 + 4.0 more) and the hand-over at about 8.5 s.
Routine OvenBake::OvenWork() {
    Transform& mold = CakeMold->transform();
    Tw().jumpLocal(mold, {0, 2.04f, 0}, 1, 1, 0.5f);
    Tw().scale(mold, 0.4f, 0.5f);
    co_await Wait(0.7);

    OvenDoor->sprite = Close;
    // The closed door is drawn at order 50 while the tin is inside; it drops to 30 before the tin
    // jumps out again.
    OvenDoor->setSortingOrder(50);
    play(CloseDoorSound);
    co_await Wait(0.8);

    // Cleared before waitVibra is given the flag; it is set again when the baking ends.
    StopVibrate = false;
    StartRoutine(waitVibra(*this, StopVibrate));
    play(OvenWorkSound);
    OnBakeStart.Invoke();
    OvenDoor->sprite = On;
    Tw().rotateLocal(Knob->transform(), {0, 0, -90}, 0.2f);
    show(GreenLight, true);
    // Each loop adds another 180 degrees in 0.5 s, a full turn per second. It repeats without end,
    // so the kill further down is what stops the fan.
    Tw().rotateLocal(Fan->transform(), {0, 0, 180}, 0.5f).loops(-1, LoopType::Incremental);
    show(Temp, true);
    StartRoutine(TempShow());
    co_await Wait(0.3);

    // The baked cake reaches full opacity in 1 s, and the old one starts to fade only after 1.2 s,
    // so the raw cake stays behind it until it is solid.
    Tw().fade(*CookedCake, 1.0f, 1.0f);
    co_await Wait(1.2);

    Tw().scaleY(Cooked_Cake->transform(), 0.9f, 3.0f);
    Tw().fade(*OldCake, 0.0f, 0.5f);
    co_await Wait(4.0);

    StopVibrate = true;
    if (OvenWorkSound) OvenWorkSound->Stop();
    play(OvenReadySound);
    OvenDoor->sprite = Close;
    show(GreenLight, false);
    Tw().rotateLocal(Knob->transform(), {0, 0, 0}, 0.2f);
    Tw().kill(Fan->transform());
    show(Temp, false);
    OnComplete.Invoke();
    co_await Wait(0.6);

    play(OpenDoorSound);
    OvenDoor->sprite = Open;
    OvenDoor->setSortingOrder(30);
    Tw().jumpLocal(mold, {0, -4.14f, 0}, 1, 1, 0.5f);
    Tw().scale(mold, 0.6f, 0.5f);
    // Just over the 0.5 s jump, so the sideways slide starts after the tin has landed.
    co_await Wait(0.51);

    // Far enough that the tin is off the widest screen when the next scene opens.
    Tw().localMoveX(mold, 16.0f, 0.5f);
    co_await Wait(0.4);

    HandOverTo(crossScene(world()).AfterBakeScene);
}

Routine OvenBake::TempShow() {
    for (;;) {
        // An empty list is skipped, as there would be no picture to pick. The random hold of 0.3
        // to 0.6 s makes the display change unevenly.
        if (TempIndi && !TempSp.empty()) TempIndi->sprite = TempSp[static_cast<size_t>(world().random().range(static_cast<int>(TempSp.size())))];
        co_await Wait(world().random().range(0.3f, 0.6f));
    }
}

// StopVibrate is not listed, being running state that OvenWork sets itself.
void OvenBake::describe(cb::TypeBuilder<OvenBake>& t) {
    t.field("OvenDoor", &OvenBake::OvenDoor)
        .field("Close", &OvenBake::Close)
        .field("Open", &OvenBake::Open)
        .field("On", &OvenBake::On)
        .field("_OvenDoor", &OvenBake::_OvenDoor)
        .field("_CakeMold", &OvenBake::_CakeMold)
        .field("CakeMold", &OvenBake::CakeMold)
        .field("OldCake", &OvenBake::OldCake)
        .field("CookedCake", &OvenBake::CookedCake)
        .field("Cooked_Cake", &OvenBake::Cooked_Cake)
        .field("Knob", &OvenBake::Knob)
        .field("Fan", &OvenBake::Fan)
        .field("GreenLight", &OvenBake::GreenLight)
        .field("Temp", &OvenBake::Temp)
        .field("TempIndi", &OvenBake::TempIndi)
        .field("TempSp", &OvenBake::TempSp)
        .field("OvenIndi", &OvenBake::OvenIndi)
        .field("MoldIndi", &OvenBake::MoldIndi)
        .field("EnterSound", &OvenBake::EnterSound)
        .field("OpenDoorSound", &OvenBake::OpenDoorSound)
        .field("CloseDoorSound", &OvenBake::CloseDoorSound)
        .field("OvenWorkSound", &OvenBake::OvenWorkSound)
        .field("OvenReadySound", &OvenBake::OvenReadySound)
        .field("OnBakeStart", &OvenBake::OnBakeStart)
        .field("OnComplete", &OvenBake::OnComplete)
        .method("OvenDoorOpen", &OvenBake::OvenDoorOpen)
        .method("CakeMoldClick", &OvenBake::CakeMoldClick)
        .method("Loopibration", &OvenBake::Loopibration);
}

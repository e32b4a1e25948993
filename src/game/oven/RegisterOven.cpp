/*
 * Ties OvenBake and its members to the names by which the registry knows them.
 */
#include "engine/scene/Registry.h"
#include "game/oven/OvenBake.h"

void registerOvenComponents(cb::Registry& reg) {
    // Each string repeats its member's spelling, so a rename has to be made in both places and
    // wherever the name is used as data. CookedCake and Cooked_Cake are two different bindings:
    // the first is the renderer that fades in, the second the object whose height is scaled.
    // StopVibrate is left out although it is public, because OvenWork sets it at run time. The
    // coroutines are private and are reached through Start and CakeMoldClick.
    reg.add<OvenBake>("OvenBake")
        .field("OvenDoor", &OvenBake::OvenDoor)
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

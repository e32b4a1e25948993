/*
 * Plays one piping sequence as a coroutine: the cone hops in and is squeezed, the two creams grow
 * one after the other, the cone hops away and OnComp is raised. Tweens run on their own while the
 * waits set the pace, so a wait shorter than its tween makes two steps overlap. Changing a
 * duration therefore means checking the wait that follows it.
 */
#include "game/decor/CreamSpread.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void CreamSpread::Start() {
    // Spread() uses the cone and both creams without null checks, so it must not start unless
    // bound() holds.
    if (bound())
        StartRoutine(Spread());
}

Routine CreamSpread::Spread() {
    Cone->SetActive(true);
    Tw().jumpLocal(Cone->transform(), ConePos, 2, 1, 0.5f);
    co_await Wait(0.5);

    // The two sides of the bag are squeezed towards each other.
    if (ConeBone1) Tw().localMoveX(ConeBone1->transform(), ConeBone1->transform().localPosition().x - 0.3f, 1.0f);
    if (ConeBone2) Tw().localMoveX(ConeBone2->transform(), ConeBone2->transform().localPosition().x + 0.3f, 1.0f);
    if (ConePar) ConePar->Play();
    co_await Wait(0.1);

    play(SpreadCream);
    Tw().scale(TopCream->transform(), Vec3{1, 1, 1}, 1.0f);
    co_await Wait(1.0);

    Tw().scaleY(BottomCream->transform(), 1.0f, 0.6f);
    // Shorter than the 0.6 seconds the lower cream takes, so the cone begins to leave while the
    // cream is still running down.
    co_await Wait(0.4);

    if (ConePar) ConePar->Stop();
    Tw().jumpLocal(Cone->transform(), {10, 2, 0}, 2, 1, 0.5f);
    // As long as the hop, so OnComp is raised when the cone has gone.
    co_await Wait(0.5);

    OnComp.Invoke();
}

void CreamSpread::describe(cb::TypeBuilder<CreamSpread>& t) {
    t.required("TopCream", &CreamSpread::TopCream)
        .required("BottomCream", &CreamSpread::BottomCream)
        .required("Cone", &CreamSpread::Cone)
        .field("ConeBone1", &CreamSpread::ConeBone1)
        .field("ConeBone2", &CreamSpread::ConeBone2)
        .field("ConePos", &CreamSpread::ConePos)
        .field("ConePar", &CreamSpread::ConePar)
        .field("OnComp", &CreamSpread::OnComp)
        .field("SpreadCream", &CreamSpread::SpreadCream);
}

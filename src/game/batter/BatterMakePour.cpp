/*
 * Runs the pouring as two timed routines with a tap between them. Entry brings in the tin and the
 * bowl and then opens the bowl's collider; OnBowlClick closes BowlCol and starts OnWork, which
 * pours, reports OnComplete, clears the table and hands over to SceneName. The waits are matched
 * by hand to the tween lengths, so a change to one needs a look at the other.
 */
#include "game/batter/BatterMakePour.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void BatterMakePour::Start() {
    if (!bound())
        return;
    StartRoutine(Entry());
}

Routine BatterMakePour::Entry() {
    Tw().moveX(Mold->transform(), 0, 0.5f);
    show(MakeProcess, false);
    co_await Wait(0.3);

    play(EnterSound);
    co_await hopToWorld(*Bowl, *BowlPos, 0.5f);

    // Enabled only after the hop has been awaited, so a tap cannot tip the bowl in flight.
    enable(Bowl->GetComponent<BoxCollider2D>(), true);
}

void BatterMakePour::OnBowlClick() {
    if (!bound()) return;
    enable(BowlCol, false);
    tipTo(*Bowl, 54, 0.5f, Ease::InBounce);
    StartRoutine(OnWork());
}

Routine BatterMakePour::OnWork() {
    co_await Wait(0.5);  // the bowl tips

    show(PourPar, true);
    play(PourSound);
    Tw().scale(Batter_InBowl->transform(), 0.0f, 2.0f);
    co_await Wait(0.5);

    Tw().scale(Batter_InMold->transform(), 1.1f, 2.0f);
    // The tin starts filling 0.5 seconds after the bowl starts emptying and takes 2, so this wait
    // of 2.3 leaves 0.3 with the tin full before the sound stops.
    co_await Wait(2.3);

    stop(PourSound);
    OnComplete.Invoke();
    co_await tip(*Bowl, 0, 0.5f, Ease::InBounce);

    hopToWorldOf(*Bowl, *ExitPos, 0.5f);
    co_await Wait(0.4);

    // The tin leaves 0.4 seconds into the bowl's 0.5 second hop, so the two exits overlap a
    // little.
    Tw().localMoveX(Mold->transform(), 13, 0.4f);
    co_await Wait(0.4);

    HandOverTo(SceneName);
}

void BatterMakePour::describe(cb::TypeBuilder<BatterMakePour>& t) {
    t.field("MakeProcess", &BatterMakePour::MakeProcess)
        .required("Mold", &BatterMakePour::Mold)
        .required("Batter_InMold", &BatterMakePour::Batter_InMold)
        .required("Bowl", &BatterMakePour::Bowl)
        .field("BowlCol", &BatterMakePour::BowlCol)
        .required("Batter_InBowl", &BatterMakePour::Batter_InBowl)
        .required("BowlPos", &BatterMakePour::BowlPos)
        .required("ExitPos", &BatterMakePour::ExitPos)
        .field("PourPar", &BatterMakePour::PourPar)
        .field("PourSound", &BatterMakePour::PourSound)
        .field("EnterSound", &BatterMakePour::EnterSound)
        .sceneField("SceneName", &BatterMakePour::SceneName)
        .field("OnComplete", &BatterMakePour::OnComplete)
        .method("OnBowlClick", &BatterMakePour::OnBowlClick);
}

/*
 * Drives the creaming stage around one shared tool_. Entry() waits for its arrive(), sends the
 * bowl away and calls handOver(); later OnComplete(), called from outside once the cake is
 * covered, asks covered() and starts OnNextScene(), which sends the knife off, drops the second
 * cake and swaps the creaming group for the cutting group.
 */
#include "game/doll/DollCreamOnCake.h"

#include "engine/scene/Registry.h"
#include "game/helpers/CreamKnifeTool.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void DollCreamOnCake::Awake() {
    checkBindings();
}

void DollCreamOnCake::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine DollCreamOnCake::Entry() {
    co_await tool_.arrive(*Plate, *CreamBowl, *Knife, CreamKnife, nullptr);

    Tw().localMove(CreamBowl->transform(), {10, 2.54f, 0}, 0.5f);
    // When the hand-over returns false, the ending starts from here, so the stage goes on without
    // waiting for OnComplete().
    if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());
}

void DollCreamOnCake::OnComplete() {
    // The ending starts only if covered() agrees, so a call that it turns down does not move the
    // stage on.
    if (bound() && tool_.covered(*Knife)) StartRoutine(OnNextScene());
}

Routine DollCreamOnCake::OnNextScene() {
    co_await tool_.leave(*Knife);

    if (CakeBake2) {
        CakeBake2->SetActive(true);
        Tw().localMoveY(CakeBake2->transform(), 3.61f, 0.5f).ease(Ease::OutBounce);
    }
    // Longer than the bounce of 0.5 seconds, so the second cake has settled before the plate
    // carries it off. The pause is the same when no second cake is bound.
    co_await Wait(0.8);

    Tw().localMoveX(Plate->transform(), -12, 0.5f);
    co_await Wait(0.5);

    show(CuttingMode, true);
    show(CreamingMode, false);
    // The knife left the group when it became a tool; it goes with the rest
    // rather than resting at the edge of a wide screen.
    Knife->SetActive(false);
}

void DollCreamOnCake::describe(cb::TypeBuilder<DollCreamOnCake>& t) {
    t.required("CreamBowl", &DollCreamOnCake::CreamBowl)
        .required("Knife", &DollCreamOnCake::Knife)
        .field("CreamKnife", &DollCreamOnCake::CreamKnife)
        .required("Plate", &DollCreamOnCake::Plate)
        .field("CakeBake2", &DollCreamOnCake::CakeBake2)
        .field("CreamingMode", &DollCreamOnCake::CreamingMode)
        .field("CuttingMode", &DollCreamOnCake::CuttingMode)
        .method("OnComplete", &DollCreamOnCake::OnComplete);
}

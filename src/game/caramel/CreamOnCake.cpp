/*
 * Leaves the knife work to tool_ and keeps only the order of events. Entry ends with the knife in
 * the child's hands, and OnComplete leads to OnNextScene, which clears the plate and opens
 * sceneName.
 */
#include "game/caramel/CreamOnCake.h"

#include "engine/scene/Registry.h"
#include "game/helpers/CreamKnifeTool.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void CreamOnCake::Awake() {
    checkBindings();
}

void CreamOnCake::Start() {
    if (bound()) StartRoutine(Entry());
}

Routine CreamOnCake::Entry() {
    co_await tool_.arrive(*Plate, *CreamBowl, *Knife, CreamKnife, EnterSound);

    Tw().jumpLocal(CreamBowl->transform(), {10, 2.54f, 0}, 1, 1, 0.5f);
    // When handOver returns false the station goes straight to leaving, since it would otherwise
    // wait for an OnComplete.
    if (!tool_.handOver(*Knife)) StartRoutine(OnNextScene());
}

void CreamOnCake::OnComplete() {
    // The exit starts only if covered agrees, so a call alone is not enough.
    if (bound() && tool_.covered(*Knife)) StartRoutine(OnNextScene());
}

Routine CreamOnCake::OnNextScene() {
    co_await tool_.leave(*Knife);

    Tw().localMoveX(Plate->transform(), 10, 0.3f);
    Vibrate(10);
    // Matches the plate's 0.3 s slide.
    co_await Wait(0.3);

    HandOverTo(sceneName);
}

void CreamOnCake::describe(cb::TypeBuilder<CreamOnCake>& t) {
    t.required("CreamBowl", &CreamOnCake::CreamBowl)
        .required("Knife", &CreamOnCake::Knife)
        .field("CreamKnife", &CreamOnCake::CreamKnife)
        .required("Plate", &CreamOnCake::Plate)
        .sceneField("sceneName", &CreamOnCake::sceneName)
        .field("EnterSound", &CreamOnCake::EnterSound)
        .method("OnComplete", &CreamOnCake::OnComplete);
}

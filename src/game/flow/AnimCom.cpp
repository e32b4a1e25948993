/*
 * Asks for the interstitial and 0.1 s later tells the current loading screen to go on, whatever
 * became of the ad.
 */
#include "game/flow/AnimCom.h"

#include "engine/scene/Registry.h"
#include "game/flow/LoadingHandler.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

void AnimCom::LoadAd() {
    AdService().showInterstitial("SceneComplete");
    // SetActiveFalse is called by its name, so this string must match the one in describe.
    Invoke("SetActiveFalse", 0.1f);
}

void AnimCom::SetActiveFalse() {
    if (LoadingHandler* loading = game::crossScene(world()).loadingInstance) loading->LoadLevel();
}

void AnimCom::describe(cb::TypeBuilder<AnimCom>& t) {
    t.method("LoadAd", &AnimCom::LoadAd).method("SetActiveFalse", &AnimCom::SetActiveFalse);
}

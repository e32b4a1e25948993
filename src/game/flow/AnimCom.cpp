#include "game/flow/AnimCom.h"

#include "game/flow/LoadingHandler.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

void AnimCom::LoadAd() {
    AdService().showInterstitial("SceneComplete");
    Invoke("SetActiveFalse", 0.1f);
}

void AnimCom::SetActiveFalse() {
    if (LoadingHandler* loading = game::crossScene(world()).loadingInstance) loading->LoadLevel();
}

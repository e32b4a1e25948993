#include "game/flow/PermanentRewardedAdAdapter.h"

#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void PermanentRewardedAdAdapter::Start() {
    if (Prefs().GetInt(gameObject().name()) == 1) OnRewardComplete.Invoke();
}

void PermanentRewardedAdAdapter::CallRewardedAd() {
    // A second tap while the ad is up must not queue another one.
    if (waiting_) return;
    waiting_ = true;
    const std::string key = gameObject().name();
    Ref<PermanentRewardedAdAdapter> self(this);
    PrefsStore* store = &Prefs();
    AdService().showRewarded(key, [self, key, store](bool completed) {
        if (self) self->waiting_ = false;
        if (!completed) return;
        // The reward is the child's even if the screen changed meanwhile.
        store->SetInt(key, 1);
        if (self) self->OnRewardComplete.Invoke();
    });
}

void PermanentRewardedAdAdapter::describe(cb::TypeBuilder<PermanentRewardedAdAdapter>& t) {
    t.field("OnRewardComplete", &PermanentRewardedAdAdapter::OnRewardComplete)
        .method("CallRewardedAd", &PermanentRewardedAdAdapter::CallRewardedAd);
}

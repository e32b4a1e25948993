#include "game/flow/PermanentRewardedAdAdapter.h"

#include "engine/render/UI.h"
#include "game/helpers/GameServices.h"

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

namespace {
// The listener ends with `self`, so a destroyed adapter is never called.
template <class C, class F>
void listenToButton(C& self, F fn) {
    if (Button* b = self.gameObject().template GetComponent<Button>())
        b->onClick.AddListener(self, [c = &self, fn] { (c->*fn)(); });
}
}  // namespace

void RewardedAdButton::Awake() { listenToButton(*this, &RewardedAdButton::ShowRewardedAd); }

void RewardedAdButton::ShowRewardedAd() {
    if (waiting_) return;
    waiting_ = true;
    Ref<RewardedAdButton> self(this);
    AdService().showRewarded(PlacementName, [self](bool completed) {
        if (RewardedAdButton* b = self.get()) {
            b->waiting_ = false;
            if (completed) b->OnRewardComplete.Invoke();
        }
    });
}

void PrivacyPolicyButton::Awake() { listenToButton(*this, &PrivacyPolicyButton::OpenPrivacyPolicy); }
void PrivacyPolicyButton::OpenPrivacyPolicy() { AdService().openPrivacyPolicy(); }

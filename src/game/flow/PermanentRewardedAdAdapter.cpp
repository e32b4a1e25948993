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
    AdService().showRewarded(key, [self, key](bool completed) {
        if (self) self->waiting_ = false;
        if (!completed) return;
        // The reward is the child's even if the screen changed meanwhile.
        Prefs().SetInt(key, 1);
        if (self) self->OnRewardComplete.Invoke();
    });
}

namespace {
template <class C, class F>
Event::ListenerId listenToButton(C& self, F fn) {
    Button* b = self.gameObject().template GetComponent<Button>();
    if (!b) return 0;
    Ref<C> me(&self);
    return b->onClick.AddListener([me, fn] {
        if (C* c = me.get()) (c->*fn)();
    });
}

void stopListening(Component& self, Event::ListenerId id) {
    if (!id) return;
    if (Button* b = self.gameObject().GetComponent<Button>()) b->onClick.RemoveListener(id);
}
}  // namespace

void RewardedAdButton::Awake() { listener_ = listenToButton(*this, &RewardedAdButton::ShowRewardedAd); }
void RewardedAdButton::OnDestroy() { stopListening(*this, listener_); }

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

void PrivacyPolicyButton::Awake() { listener_ = listenToButton(*this, &PrivacyPolicyButton::OpenPrivacyPolicy); }
void PrivacyPolicyButton::OnDestroy() { stopListening(*this, listener_); }
void PrivacyPolicyButton::OpenPrivacyPolicy() { AdService().openPrivacyPolicy(); }

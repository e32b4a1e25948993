/*
 * Decides by play time whether a full-screen ad may reach the wrapped provider, and sends the
 * privacy page through the gate. Both the ready check and the show call ask allowedNow(), so they
 * follow the same rules.
 */
#include "engine/services/FamilyAds.h"

#include "engine/core/Log.h"

namespace cb {

FamilyAds::FamilyAds(Ads& inner, Rules rules, std::function<double()> playSeconds)
    : inner_(inner), rules_(rules), now_(std::move(playSeconds)) {}

bool FamilyAds::allowedNow() const {
    const double t = now_();
    if (t < rules_.quietStartSeconds) return false;
    if (rules_.afterFinishedStation && !stationFinished_) return false;
    return lastShownAt_ < 0 || t - lastShownAt_ >= rules_.minGapSeconds;
}

bool FamilyAds::isInterstitialReady() { return allowedNow() && inner_.isInterstitialReady(); }

void FamilyAds::showInterstitial(const std::string& placement) {
    if (!allowedNow()) {
        log::info("ads: no full-screen ad for \"" + placement + "\" yet (family rules)");
        return;
    }
    // Asked before the show call, which may use the ad up; without a ready ad the gap does not
    // start.
    const bool ready = inner_.isInterstitialReady();
    inner_.showInterstitial(placement);
    if (ready) lastShownAt_ = now_();
}

void FamilyAds::openPrivacyPolicy() {
    if (!gate_) {
        log::warning("ads: the privacy page has no grown-ups' gate in front of it, so it stays closed");
        return;
    }
    gate_->guard([this] { inner_.openPrivacyPolicy(); });
}

}  // namespace cb

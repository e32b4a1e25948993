#pragma once
// The ad layer a family app may show, around any ad provider:
//
//   FamilyAds ads(localAds, FamilyAds::Rules{}, [&world] { return world.time(); });
//   services.ads = &ads;
//
// - Full-screen ads (interstitials) are held back: none in the first
//   `quietStartSeconds` of play, none before the child has finished a station
//   since launch, and at most one every `minGapSeconds` of play. In between
//   isInterstitialReady() answers false and showInterstitial() does nothing,
//   so the game's own calls and their order stay as they are.
// - Play time is the clock given (the game's time, which stands still while
//   a full-screen ad covers the game).
// - The provider's privacy page waits for the grown-ups' gate (guardLinksWith).
// - Everything else passes straight to the provider.
#include <functional>
#include <string>

#include "engine/services/LinkGate.h"
#include "engine/services/Services.h"

namespace cb {

class FamilyAds : public Ads {
public:
    struct Rules {
        double quietStartSeconds = 180;
        double minGapSeconds = 180;
        bool afterFinishedStation = true;
    };

    /// `inner` and the clock must outlive this layer.
    FamilyAds(Ads& inner, Rules rules, std::function<double()> playSeconds);

    void showBanner() override { inner_.showBanner(); }
    void hideBanner() override { inner_.hideBanner(); }
    void showMrec() override { inner_.showMrec(); }
    void hideMrec() override { inner_.hideMrec(); }
    bool isInterstitialReady() override;
    void showInterstitial(const std::string& placement) override;
    void showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) override {
        inner_.showRewarded(placement, std::move(onDone));
    }
    void openPrivacyPolicy() override;
    bool coversGame() const override { return inner_.coversGame(); }
    bool adOnScreen() const override { return inner_.adOnScreen(); }
    void noteStationFinished() override { stationFinished_ = true; }

    /// The gate the privacy page waits for; not owned. Without one the page does not open.
    void guardLinksWith(LinkGate* gate) { gate_ = gate; }
    const Rules& rules() const { return rules_; }
    /// Whether the rules let a full-screen ad show now (the provider aside).
    bool allowedNow() const;

private:
    Ads& inner_;
    Rules rules_;
    std::function<double()> now_;
    LinkGate* gate_ = nullptr;
    bool stationFinished_ = false;
    double lastShownAt_ = -1;  // <0: none yet
};

}  // namespace cb

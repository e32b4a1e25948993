#pragma once
// A lock that a rewarded ad opens for good. The object's name is its store
// key: the lock is open once the key holds 1, whether the child watched the
// ad or a finished cake wrote the key.
#include "engine/event/Event.h"
#include "game/helpers/GameComponent.h"

class PermanentRewardedAdAdapter : public game::GameComponent {
public:
    cb::Event OnRewardComplete;

    void Start() override;
    void CallRewardedAd();

private:
    bool waiting_ = false;  // an ad of this lock is on screen
};

/// A plain button of the ad layer: press it (through the Button on the same
/// object, or by wiring ShowRewardedAd) for a rewarded ad; OnRewardComplete
/// runs when the reward is earned. It stores nothing.
class RewardedAdButton : public game::GameComponent {
public:
    std::string PlacementName = "Rewarded";
    cb::Event OnRewardComplete;

    void Awake() override;
    void ShowRewardedAd();

private:
    bool waiting_ = false;
};

/// Opens the ad provider's privacy-policy page (through the Button on the same
/// object, or by wiring OpenPrivacyPolicy).
class PrivacyPolicyButton : public game::GameComponent {
public:
    void Awake() override;
    void OpenPrivacyPolicy();
};

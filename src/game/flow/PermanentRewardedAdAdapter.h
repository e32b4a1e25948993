#pragma once
// A lock that a rewarded ad opens for good. The object's name is its store
// key: the lock is open once the key holds 1, whether the child watched the
// ad or a finished cake wrote the key.
#include "engine/event/Event.h"
#include "game/station/GameComponent.h"

class PermanentRewardedAdAdapter : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<PermanentRewardedAdAdapter>& t);

    cb::Event OnRewardComplete;

    void Start() override;
    void CallRewardedAd();

private:
    bool waiting_ = false;  // an ad of this lock is on screen
};

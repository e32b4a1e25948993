#pragma once
// The pair of sound switch buttons: one shown while sound is on (press to
// mute), one while it is off (press to unmute).
#include "game/station/GameComponent.h"

class Sound_Script_tw : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Sound_Script_tw>& t);

    cb::GameObject* soundonbtn = nullptr;
    cb::GameObject* soundoffbtn = nullptr;

    void OnEnable() override;
    void Update() override;

    void OnclickSoundOn();
    void OnclickSoundOff();

private:
    void click();
    void show(bool soundOn);
    int shown_ = -1;  // what the buttons show: 1 on, 0 off, -1 not yet
};

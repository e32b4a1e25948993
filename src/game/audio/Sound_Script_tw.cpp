#include "game/audio/Sound_Script_tw.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/audio/Sound_Effect.h"
#include "game/station/GameServices.h"

using namespace game;

// Muting is stored as "Sound" = 0, like the settings panel does, so a muted
// game stays muted when the main menu opens again. The buttons always show
// the stored setting, also after the settings panel changed it.
void Sound_Script_tw::OnEnable() { show(Prefs().GetInt(game::keys::kSound) != 0); }

void Sound_Script_tw::Update() {
    const bool on = Prefs().GetInt(game::keys::kSound) != 0;
    if (static_cast<int>(on) != shown_) show(on);
}

void Sound_Script_tw::show(bool soundOn) {
    shown_ = soundOn ? 1 : 0;
    if (soundonbtn) soundonbtn->SetActive(soundOn);
    if (soundoffbtn) soundoffbtn->SetActive(!soundOn);
}

void Sound_Script_tw::click() {
    if (cb::GameObject* player = world().find("Sound_Manager"))
        if (auto* fx = player->GetComponent<Sound_Effect>()) fx->Click_SoundPlay();
}

void Sound_Script_tw::OnclickSoundOn() {
    click();  // started before the volume drops, so the mute click is not heard
    world().audio().setMasterVolume(0);
    Prefs().SetInt(game::keys::kSound, 0);
    show(false);
}

void Sound_Script_tw::OnclickSoundOff() {
    world().audio().setMasterVolume(1);
    click();
    Prefs().SetInt(game::keys::kSound, 2);
    show(true);
}

void Sound_Script_tw::describe(cb::TypeBuilder<Sound_Script_tw>& t) {
    t.field("soundonbtn", &Sound_Script_tw::soundonbtn)
        .field("soundoffbtn", &Sound_Script_tw::soundoffbtn)
        .method("OnclickSoundOn", &Sound_Script_tw::OnclickSoundOn)
        .method("OnclickSoundOff", &Sound_Script_tw::OnclickSoundOff);
}

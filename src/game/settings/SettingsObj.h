#pragma once
// The settings pop-up: sound and vibration switches, rate-the-game and the
// privacy policy (the scene wires its grown-ups' button to the corner). It keeps nothing itself: every showing reads the store.
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class SettingsObj : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<SettingsObj>& t);

    cb::GameObject* Pop = nullptr;
    cb::Image* SoundImg = nullptr;
    cb::Image* VibImg = nullptr;
    const cb::Sprite* OnSp = nullptr;
    const cb::Sprite* OffSp = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void SoundClick();
    void VibClick();
    void PrivacyPolicy();
    void RateUs();

private:
    static void setIcon(cb::Image* img, const cb::Sprite* sp);
};

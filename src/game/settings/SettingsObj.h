#pragma once
// The settings pop-up: sound and vibration switches, rate-the-game, the
// privacy policy and the way to the grown-ups' corner. It keeps nothing itself: every showing reads the store.
#include "engine/render/UI.h"
#include "game/station/GameComponent.h"

class SettingsObj : public game::GameComponent {
public:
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
    /// The grown-ups' corner, behind the gate.
    void GrownUps();
    void RateUs();

private:
    static void setIcon(cb::Image* img, const cb::Sprite* sp);
};

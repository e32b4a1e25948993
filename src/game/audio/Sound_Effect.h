#pragma once
// The shared sound-effect player on "Sound_Manager": one operation per kind of
// sound, reached from scene wiring (buttons, station events). Its one-shots
// play to their end across a scene change, so Play, Home and Next click as
// their scene goes.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class Sound_Effect : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Sound_Effect>& t);

    std::vector<const cb::AudioClip*> Drag_sound;
    std::vector<const cb::AudioClip*> Click_Sound;
    std::vector<const cb::AudioClip*> Effect_Sound;
    std::vector<const cb::AudioClip*> Box_Sound;
    const cb::AudioClip* Water_Pour = nullptr;
    const cb::AudioClip* Machine_Pour = nullptr;
    const cb::AudioClip* Drinking_Eating = nullptr;
    const cb::AudioClip* Slush_Pour = nullptr;
    const cb::AudioClip* LevelComplete = nullptr;
    const cb::AudioClip* StrawAdd = nullptr;
    std::vector<const cb::AudioClip*> Fruite_Cutting;
    const cb::AudioClip* OvenStart = nullptr;
    const cb::AudioClip* OvenComplete = nullptr;
    const cb::AudioClip* Blender = nullptr;
    cb::AudioSource* audio = nullptr;
    cb::GameObject* Voice_Banner = nullptr;
    cb::SpriteRenderer* Voice_staticEffect = nullptr;
    std::vector<const cb::Sprite*> Voice_Effcet;

    void Start() override;

    void Click_SoundPlay();
    void Drag_SoundPlay();
    void Box_SoundPlay();
    void effect_SoundPlay();
    void fruiteCut_Method();
    void strawAdd_Method();
    void LevelComplete_Method();
    void OvenCompllteMethod();
    void OvenStart_Method();
    void BlenderMethod();
    void WaterPouring_Method();
    void MachinePornig_Method();
    void DinkEating_Sound();
    void SlushPouring_Method();
    void StopLoopTime();
    void wait();

    /// The running sound started by the last loop-flag operation (tests).
    const cb::AudioSource* runningSound() const { return running_.get(); }

private:
    /// A random clip of `clips` as a one-shot on the object's own source.
    void playRandom(const std::vector<const cb::AudioClip*>& clips, const char* what);
    void playOnce(const cb::AudioClip* clip);
    void playRunning(const cb::AudioClip* clip);
    cb::Ref<cb::AudioSource> running_;
};

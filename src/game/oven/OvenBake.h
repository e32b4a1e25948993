#pragma once
// The oven: the tin slides in, the child opens the door and taps the tin, the
// cake bakes with fan, lamp, display and buzz, then leaves for the cake line's
// after-bake scene.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"

class OvenBake : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<OvenBake>& t);

    cb::SpriteRenderer* OvenDoor = nullptr;
    const cb::Sprite* Close = nullptr;
    const cb::Sprite* Open = nullptr;
    const cb::Sprite* On = nullptr;
    cb::BoxCollider2D* _OvenDoor = nullptr;
    cb::BoxCollider2D* _CakeMold = nullptr;
    cb::GameObject* CakeMold = nullptr;
    cb::SpriteRenderer* OldCake = nullptr;
    cb::SpriteRenderer* CookedCake = nullptr;
    cb::GameObject* Cooked_Cake = nullptr;
    cb::GameObject* Knob = nullptr;
    cb::GameObject* Fan = nullptr;
    cb::GameObject* GreenLight = nullptr;
    cb::GameObject* Temp = nullptr;
    cb::SpriteRenderer* TempIndi = nullptr;
    std::vector<const cb::Sprite*> TempSp;
    cb::GameObject* OvenIndi = nullptr;
    cb::GameObject* MoldIndi = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* OpenDoorSound = nullptr;
    cb::AudioSource* CloseDoorSound = nullptr;
    cb::AudioSource* OvenWorkSound = nullptr;
    cb::AudioSource* OvenReadySound = nullptr;
    bool StopVibrate = true;
    /// The oven starts working (the scene's running sound starts here).
    cb::Event OnBakeStart;
    /// The cake is baked: the oven stops and its door is about to open.
    cb::Event OnComplete;

    void Start() override;
    void OvenDoorOpen();
    void CakeMoldClick();
    void Loopibration();

private:
    cb::Routine Entry();
    cb::Routine OvenWork();
    cb::Routine TempShow();
};

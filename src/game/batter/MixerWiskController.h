#pragma once
// Mixing the batter: the child picks the mixer or the whisk, then holds it in
// the bowl while it rocks, the batter mixes and the bar fills. Progress is the
// batter animation's own frame, kept across presses; a release that finds its
// last frame ("17") showing ends the station and sends the bowl away.
#include <string>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/FrameAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class MixerWiskController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<MixerWiskController>& t);

    std::string ToolName = "Wisk";
    cb::GameObject* Mixer = nullptr;
    cb::GameObject* Wisk = nullptr;
    cb::Vec3 Blender_Pos{};
    cb::Vec3 Whisk_Pos{};
    cb::BoxCollider2D* MixerCol = nullptr;
    cb::BoxCollider2D* WiskCol = nullptr;
    cb::FrameAnimator* MixerAnim = nullptr;
    cb::SpriteRenderer* MixerOnOfBtn = nullptr;
    const cb::Sprite* OnBtn = nullptr;
    const cb::Sprite* OffBtn = nullptr;
    cb::GameObject* GreenLight = nullptr;
    cb::SpriteRenderer* BatterSp = nullptr;
    cb::FrameAnimator* Batter = nullptr;
    cb::GameObject* Indi = nullptr;
    cb::GameObject* ExitPos = nullptr;
    std::vector<cb::GameObject*> itemToFalse;
    cb::GameObject* Bowl = nullptr;
    cb::GameObject* Bar = nullptr;
    cb::Image* fillbar = nullptr;
    cb::AudioSource* WiskSound = nullptr;
    cb::AudioSource* MixerSound = nullptr;
    cb::Event OnComplete;
    bool filling = false;
    bool StopVibrate = true;

    /// The batter frame that means "mixed".
    static constexpr const char* kReadySprite = "17";

    void Start() override;
    void Update() override;
    /// Tool choice: "Mixer" or "Wisk".
    void OnBtnClick(const std::string& Name);
    void OnToolDown();
    void OnToolUp();
    void Loopibration();

private:
    cb::Routine BlendReady();
    cb::Routine BowlMove();
};

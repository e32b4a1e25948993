#pragma once
// Strawberry blending: the blender slides in; while the child holds a finger
// on the screen strawberries drop at the finger's x, one every `delay`
// seconds of holding; each dropped over the jar's opening counts. Ten fill
// the bar: the cream carton pours, the lid drops and the switch can be
// pressed; the jar shakes while its contents turn pink, the cream is ready,
// the blender slides out and the batter scene opens.
#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/KeyframeAnimator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class BlenderController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<BlenderController>& t);

    static constexpr const char* kNextScene = "BatterMake";
    static constexpr int kNeeded = 10;
    /// Drops with |x| below this (world units) count.
    static constexpr float kOpeningHalfWidth = 1.4f;
    /// A counted drop falls at most this far from the middle, clear of the
    /// jar's inner wall (1.35) whatever its size, so it lands in the jar.
    static constexpr float kFallsInside = 1.28f;
    /// A drop that does not count falls at least this far out, clear of the
    /// rim, so it lands beside the jar and goes.
    static constexpr float kFallsOutside = 2.0f;
    static constexpr float kDropHeight = 6;

    cb::GameObject* StrawberryPrefab = nullptr;
    cb::GameObject* HandIndi = nullptr;
    cb::GameObject* StrawParent = nullptr;
    cb::GameObject* Bar = nullptr;
    cb::GameObject* HandIndi2 = nullptr;
    cb::Camera* _cam = nullptr;  // taken at the end of the entry
    float val = 0;               // seconds held since the last drop
    float delay = 0;             // seconds of holding between drops
    cb::Image* FillBar = nullptr;
    int counter = 0;             // drops that counted
    bool Generator = false;      // dropping is on
    cb::GameObject* CreamBox = nullptr;
    cb::Vec3 BoxPos{};
    cb::GameObject* MilkJar = nullptr;
    cb::GameObject* Cap = nullptr;
    cb::GameObject* Blender = nullptr;
    cb::KeyframeAnimator* _MilkJar = nullptr;
    cb::ParticleSystem* CreamPar = nullptr;
    cb::BoxCollider2D* BlenderBtn = nullptr;
    cb::SpriteRenderer* MilkJarSp = nullptr;
    cb::Color ShakeColor = cb::Color::white();
    const cb::Sprite* FinalSp = nullptr;
    cb::SpriteRenderer* OffBtn = nullptr;
    const cb::Sprite* OffSp = nullptr;
    const cb::Sprite* OnSp = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* BlenderSound = nullptr;
    cb::AudioSource* CreamSound = nullptr;
    /// Raised when the strawberry cream is ready, before the blender leaves.
    cb::Event OnComplete;

    void Start() override;
    void Update() override;

    void BlenderBtn_Click();

private:
    cb::Routine Entry();
    void StrawInst();
    cb::Routine CreamFill();
    cb::Routine FinalWork();
};

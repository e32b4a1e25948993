#pragma once
// Shaping the doll's dress, for every doll colour: the plate comes in, the
// creamed cake of the colour jumps onto it, and the child holds the rolling
// pin while the shaping animation presses the cream into a dress. A release
// with the dress shaped far enough sends pin and plate away and opens the
// colour's decoration scene; an earlier release asks for another press.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/KeyframeAnimator.h"
#include "game/station/GameComponent.h"

class DollDressShape : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<DollDressShape>& t);

    /// Per colour (0 pink, 1 yellow, 2 blue, 3 second yellow): how low the
    /// first bone must be for the dress to count as shaped, and where it goes next.
    static constexpr float kBoneDone[4] = {0.58f, 0.0f, 0.3f, 0.3f};
    static constexpr const char* kDecorScene[4] = {"4.PinkDollDecor", "5.YellowDollDecor", "6.BlueDollDecor",
                                                   "5.Yellow2DollDecor"};

    cb::GameObject* Pin = nullptr;
    cb::GameObject* Plate = nullptr;
    std::vector<cb::GameObject*> AllBones;
    std::vector<cb::GameObject*> AllYellowBones;
    std::vector<cb::GameObject*> AllBlueBones;
    std::vector<cb::GameObject*> AllYellow2Bones;
    cb::BoxCollider2D* PinCol = nullptr;
    cb::GameObject* PinIndi = nullptr;
    cb::GameObject* PinkCream = nullptr;
    cb::GameObject* BlueCream = nullptr;
    cb::GameObject* YellowCream = nullptr;
    cb::GameObject* Yellow2Cream = nullptr;
    cb::KeyframeAnimator* DollShapeAnim = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* RollingSound = nullptr;
    /// Raised once, when the dress is shaped (the scene cheers).
    cb::Event OnComplete;

    // Set when the scene starts, from the colour.
    cb::GameObject* SelectedBone = nullptr;
    cb::GameObject* SelectedCream = nullptr;
    float Bone4_Val = 0;

    void Awake() override;
    void Start() override;
    void PinDown();
    void PinUp();

private:
    cb::Routine Entry();
    cb::Routine Completing();
    bool shaped_ = false;
    int colour_ = 0;
};

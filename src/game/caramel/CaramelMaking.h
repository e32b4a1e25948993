#pragma once
// Caramel on the stove: the child switches the stove on, a pan and a plate of
// cheese hop in, the cheese melts in the pan, the scene's sugar station pours
// sugar in, the child stirs with the spatula until the caramel has formed, and
// a second pan pours the caramel into a bowl before the cone scene opens.
// Nothing runs until the stove switch is pressed; each later step comes from a
// press the scene routes here or from the sugar station's OnComplete.
#include "engine/core/AssetTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class CaramelMaking : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CaramelMaking>& t);

    cb::SpriteRenderer* StoveBtn = nullptr;
    /// Its alpha is the stirring progress: the caramel is ready at 1.
    cb::SpriteRenderer* CaramelSp = nullptr;
    const cb::Sprite* StoveOn = nullptr;
    const cb::Sprite* StoveOff = nullptr;
    cb::GameObject* StoveIndii = nullptr;
    cb::GameObject* SmokePar = nullptr;
    cb::GameObject* CheeseIndi = nullptr;
    cb::GameObject* SugarController = nullptr;
    cb::GameObject* SpectulaIndi = nullptr;
    cb::GameObject* FryPan2 = nullptr;
    cb::GameObject* PanIndi = nullptr;
    cb::GameObject* Caramel2Anim = nullptr;
    cb::GameObject* CaramelCanvas = nullptr;
    cb::BoxCollider2D* BtnCol = nullptr;
    cb::BoxCollider2D* CheesePlateCol = nullptr;
    cb::BoxCollider2D* SpectulaCol = nullptr;
    cb::BoxCollider2D* frypan2 = nullptr;
    cb::GameObject* FryPan = nullptr;
    cb::GameObject* frypanPos = nullptr;
    cb::GameObject* PlatePos = nullptr;
    cb::GameObject* CheesePlate = nullptr;
    cb::GameObject* Cheese = nullptr;
    cb::GameObject* MeltedCheese = nullptr;
    cb::GameObject* SpectulaPos = nullptr;
    cb::GameObject* Spectula = nullptr;
    cb::GameObject* BowlSugar = nullptr;
    cb::GameObject* Stove = nullptr;
    cb::GameObject* Bowl = nullptr;
    cb::GameObject* Pan2Caramel = nullptr;
    cb::GameObject* InBowlCaramel = nullptr;
    /// Frame or keyframe animators; enabled only while the spatula is held.
    cb::Component* SpectulaAnim = nullptr;
    cb::Component* CaramelAnim = nullptr;
    cb::AudioSource* StoveBtnSound = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::AudioSource* DropButterSound = nullptr;
    cb::AudioSource* FireSound = nullptr;
    cb::AudioSource* PourCream = nullptr;
    cb::AudioSource* MixSound = nullptr;
    cb::AudioSource* FrySound = nullptr;
    bool StopVibrate = true;
    cb::Image* CaramelBar = nullptr;

    void Awake() override;

    void OnStoveOn();
    void cheesePlate_Click();
    void SpectulaEnter();
    void SpectulaDown();
    void SpectulaUp();
    void Pan2Click();
    void Loopibration();

private:
    cb::Routine OnNextWork();
    cb::Routine cheesePlate_Work();
    cb::Routine SpectulaWork();
    cb::Routine CaramelWork();
    cb::Routine Pan2Work();
    cb::RoutineId buzz_{};
};

#pragma once
// The loading screen between two scenes: a short baking animation, then the
// scene named in crossScene(world).LoadScene, after an interstitial when one is ready
// and a station has been played since launch.
#include <vector>

#include "game/station/GameComponent.h"

class LoadingHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<LoadingHandler>& t);

    cb::GameObject* UpperCream = nullptr;
    cb::GameObject* LowerCream = nullptr;
    cb::GameObject* Ingre = nullptr;
    cb::GameObject* CakeBone1 = nullptr;
    cb::GameObject* Cake = nullptr;
    std::vector<cb::GameObject*> AllCream;
    cb::GameObject* LoadingAdPanel = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void LoadLevel();
    void LoadScene();

private:
    cb::Routine AdStart();
};

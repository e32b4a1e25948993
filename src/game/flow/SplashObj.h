#pragma once
// The splash screen, and the cross-scene state that carries the chosen cake
// from scene to scene for the whole run (never stored).
#include <string>

#include "engine/render/UI.h"
#include "game/helpers/GameComponent.h"

class SplashObj : public game::GameComponent {
public:
    static std::string LoadScene;  // the scene the loading screen opens
    static int DollCake_Num;       // 0 pink, 1 yellow, 2 blue, 3 second yellow
    static float Cont_Pos;         // where the selection list slides to

    cb::Image* FillBar = nullptr;

    void Start() override;

private:
    cb::Routine Splash();
};

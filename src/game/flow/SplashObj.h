#pragma once
// The splash screen: fills its bar, starts the run's cross-scene state afresh
// and opens the main menu.
#include <string>

#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class SplashObj : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<SplashObj>& t);

    cb::Image* FillBar = nullptr;

    void Start() override;

private:
    cb::Routine Splash();
};

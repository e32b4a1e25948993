#pragma once
#include "game/station/GameComponent.h"

// Scenes carry this; it does nothing, and is kept so those scenes load.
class ScreenRecorder : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<ScreenRecorder>& t);

    void TakeScreenshot() {}
};

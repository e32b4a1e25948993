/*
 * Plays the splash as one routine begun in Start: it resets the saved state first, then waits
 * while the bar fills, and last shows the banner and opens the menu.
 */
#include "game/flow/SplashObj.h"

#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;


void SplashObj::Start() { StartRoutine(Splash()); }

Routine SplashObj::Splash() {
    crossScene(world()).Cont_Pos = 0;
    Prefs().SetInt(game::keys::kFirstTime, 0);
    // The fill takes 4 seconds, the same as the wait below; change both together.
    if (FillBar) Tw().fill(*FillBar, 1.0f, 4.0f);
    // Devices with 3000 MB or less run at 30 frames per second.
    world().targetFrameRate = world().services().device->systemMemoryMb() <= 3000 ? 30 : 60;
    co_await Wait(4.0);
    AdService().showBanner();
    world().LoadScene("Mainmenu");
}

void SplashObj::describe(cb::TypeBuilder<SplashObj>& t) {
    t.field("FillBar", &SplashObj::FillBar);
}

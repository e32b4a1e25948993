/*
 * Ends the rest once the gate is passed, by clearing the stored flag, restarting the play count
 * and loading the main menu.
 */
#include "game/corner/RestScreen.h"

#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/corner/PlayTime.h"
#include "game/station/GameServices.h"
#include "game/settings/GrownUpsGate.h"

void RestScreen::GrownUps() {
    GrownUpsGate::ask(world(), [this] { Wake(); });
}

void RestScreen::Wake() {
    // Both resets must come before the load: with the flag still set the play-time redirect would
    // lead back to the rest screen, and with the old count it would lead to sleep again.
    Prefs().SetInt(game::keys::kResting, 0);
    game::restartPlayTime(world());
    world().LoadScene("Mainmenu");
}

void RestScreen::describe(cb::TypeBuilder<RestScreen>& t) {
    t.method("GrownUps", &RestScreen::GrownUps).method("Wake", &RestScreen::Wake);
}

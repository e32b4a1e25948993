#include "game/flow/Mainmenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/flow/LevelMenager.h"
#include "game/helpers/GameServices.h"

using namespace game;

void Mainmenu::Start() {
    if (!Prefs().HasKey("Vib")) {
        Prefs().SetInt("Vib", 1);
        Prefs().SetInt("Sound", 1);
    }
    W().audio().setMasterVolume(Prefs().GetInt("Sound") != 0 ? 1.0f : 0.0f);
}

void Mainmenu::PlayBtn() {
    if (LevelMenager::Instance) {
        LevelMenager::Instance->PlayBtn();
    } else {
        cb::log::error("Play pressed with no level manager in the scene");
    }
}

void Mainmenu::Selection() { W().LoadScene("Selection"); }

#pragma once
// The kitchen going to sleep when the play time is over: the lights dim, the
// oven's lamp goes out and it breathes slowly while little z's drift up, a
// short lullaby plays, and then the game rests on the rest screen.
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Image.h"
#include "game/station/GameComponent.h"

class SleepyKitchen : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<SleepyKitchen>& t);

    cb::Image* Dim = nullptr;           // a dark veil over the room, faded in
    cb::GameObject* Oven = nullptr;     // breathes while it sleeps
    cb::SpriteRenderer* Lamp = nullptr; // the oven's lamp, goes out
    std::vector<cb::GameObject*> Zs;    // drift up one after another
    cb::AudioSource* Lullaby = nullptr;
    cb::Image* Moon = nullptr;          // rises out of the dark
    float DimAlpha = 0.55f;
    float Seconds = 7;                  // until the rest screen

    void Start() override;

private:
    cb::Routine Sleep();
};

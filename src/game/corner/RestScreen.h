#pragma once
// Where the game rests once the play time is over: a quiet picture and
// nothing to press but the grown-ups' button, whose gate opens play again.
#include "game/station/GameComponent.h"

class RestScreen : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<RestScreen>& t);

    /// The grown-ups' button: behind the gate, play starts again at the menu.
    void GrownUps();
    /// What the gate's pass does (tests press it directly).
    void Wake();
};

#pragma once
#include "game/station/GameComponent.h"

/// The main menu: first-run settings, the stored sound setting, Play and the
/// way to the selection screen.
class Mainmenu : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<Mainmenu>& t);

    /// Wakes before the scene's music starts, so a muted game is silent from its first frame.
    void Awake() override;
    void Start() override;
    void PlayBtn();
    void Selection();

private:
    /// First-run defaults, then the stored switches applied to the device.
    void applySettings();
};

#pragma once
// The two switches of the settings panel as the device takes them. "Sound"
// (0 off, anything else on) is the master volume; a store that has never held
// it is on, the first-run default. "Vib" (0 off) decides whether the game
// vibrates; the vibration service reads "VibrationPref", so that key follows
// "Vib" wherever the switch is shown or the game starts.
namespace cb { class World; }

namespace game {

/// Sets the world's master volume from "Sound".
void applyStoredSound(cb::World& w);
/// Makes "VibrationPref" say what "Vib" says (an absent "Vib" reads off, as the panel shows it).
void applyStoredVibration(cb::World& w);

}  // namespace game

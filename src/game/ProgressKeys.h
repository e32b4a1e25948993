#pragma once
// Every key the game keeps in the progress store, named once. The names are
// a file format: stored progress.db files and support tools read them, so a
// key is never renamed, only added.

namespace game::keys {

/// The current level's index into the level table, 0 to 5.
inline constexpr const char* kLevels = "Levels";
/// The level number the player sees (1 up); also how far the selection opens.
inline constexpr const char* kVisibleLevels = "VisibleLevels";
/// 1 after a station or Retry hands over: the loading screen may show an ad.
inline constexpr const char* kFirstTime = "firsttime";
/// Music: 0 off, nonzero on (the sound switches write 1 or 2).
inline constexpr const char* kSound = "Sound";
/// The settings panel's vibration switch: 0 off, 1 on.
inline constexpr const char* kVib = "Vib";
/// Nonzero while the player has switched vibration off; the vibration
/// service reads it, the switches keep it in step with "Vib".
inline constexpr const char* kVibrationPref = "VibrationPref";
/// Lock keys that cake endings open (a rewarded-ad lock object's name is its
/// own key; these are the two that stations name in code).
inline constexpr const char* kPinkDollLock = "PinkDollLock";
inline constexpr const char* kBlueDollLock = "BlueDollLock";

// The grown-ups' corner ------------------------------------------------------
/// 1 while assist mode is on: holds and drags become taps, targets grow.
inline constexpr const char* kAssistMode = "AssistMode";
/// Steps below full volume, 0 full to 3 off: the music, and everything else.
inline constexpr const char* kMusicVolumeDown = "MusicVolumeDown";
inline constexpr const char* kEffectsVolumeDown = "EffectsVolumeDown";
/// 0 follows the system's wish for less motion, 1 calm, 2 full motion.
inline constexpr const char* kReducedMotion = "ReducedMotion";
/// Minutes of play before the kitchen goes to sleep; 0 no limit.
inline constexpr const char* kPlayTimeLimit = "PlayTimeLimit";
/// 1 from the moment the play time ran out until a grown-up opens the rest screen.
inline constexpr const char* kResting = "Resting";
/// The cake album's next picture number: the album's own record of the
/// names it wrote (pictures in its folder under other names are not its own).
inline constexpr const char* kAlbumNext = "AlbumNext";

}  // namespace game::keys

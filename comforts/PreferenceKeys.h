#pragma once
// The keys of the player's preferences (World::preferences(), preferences.json beside the
// save): written by the settings panel, the speed control and the hints, read by the program
// (reduced flashes, sound, window, frame cap, speed). Never progress.

namespace comforts {

inline constexpr const char* kPrefSoundOn = "soundOn";          ///< int 0/1, default 1
inline constexpr const char* kPrefSoundVolume = "soundVolume";  ///< float 0..1, default 0.8
inline constexpr const char* kPrefMusicOn = "musicOn";          ///< int 0/1, default 1
inline constexpr const char* kPrefFullscreen = "fullscreen";    ///< int 0/1, default 0
/// Drawn frames per second at most: 30 or 60, or 0 for the display's own rate; default 60.
inline constexpr const char* kPrefFrameCap = "frameCap";
/// int 0/1, default 0: hit flashes and punches toned down, screen effects calmer.
inline constexpr const char* kPrefReducedFlashes = "reducedFlashes";
/// The effect strength (engine::World::setEffectStrength) with reduced flashes: a punch keeps
/// this share of its size, a flash goes this far from white toward its colour.
inline constexpr float kReducedFlashStrength = 0.3f;
/// int 1..3, default 1: engine frames per paced step in a battle (the speed control).
inline constexpr const char* kPrefGameSpeed = "gameSpeed";
/// int 0/1, default 0: the last battle ended in victory and Play has not been pressed since
/// (the menu's Play swells to say it is the next tap).
inline constexpr const char* kPrefLastBattleWon = "lastBattleWon";

inline constexpr int kSoundOnDefault = 1;
inline constexpr float kSoundVolumeDefault = 0.8f;
inline constexpr int kMusicOnDefault = 1;
inline constexpr int kFrameCapDefault = 60;
inline constexpr int kMaxGameSpeed = 3;

/// World::config() key: the folder that holds the save and the preferences, for the player.
inline constexpr const char* kSaveFolderKey = "saveFolder";

}  // namespace comforts

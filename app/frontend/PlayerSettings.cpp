/*
 * Compares the stored preferences with what was last taken in and passes the results to the
 * window, the frame cap and the sound player. Fullscreen acts only on a change of the stored
 * value, so a command-line choice can differ from it; the cap and sound are read afresh on each
 * apply().
 */
#include "app/frontend/PlayerSettings.h"

#include "comforts/PreferenceKeys.h"

namespace app {

PlayerSettings::PlayerSettings(SDL_Window* window, engine::SettingsStore& preferences,
                               SoundPlayer& sound, std::optional<bool> fullscreenAtStart)
    : window_(window), preferences_(preferences), sound_(sound) {
    // Must come before apply(): with 0 stored and fullscreen asked on the command line, apply()
    // then sees no change and leaves the window fullscreen.
    seenStored_ = storedFullscreen();
    fullscreen_ = startsFullscreen(preferences_, fullscreenAtStart);
    apply();
}

bool PlayerSettings::startsFullscreen(const engine::SettingsStore& preferences,
                                      std::optional<bool> commandLine) {
    return commandLine.value_or(preferences.getInt(comforts::kPrefFullscreen, 0) != 0);
}

bool PlayerSettings::storedFullscreen() const {
    return preferences_.getInt(comforts::kPrefFullscreen, 0) != 0;
}

void PlayerSettings::apply() {
    if (const bool stored = storedFullscreen(); stored != seenStored_) {
        // Marked as seen even if the switch fails, so a refused change is not retried every frame.
        seenStored_ = stored;
        setFullscreen(stored);
    }
    const int cap = preferences_.getInt(comforts::kPrefFrameCap, comforts::kFrameCapDefault);
    // Any stored value other than 30 or 60 means no cap.
    frameCap_ = cap == 30 || cap == 60 ? cap : 0;
    sound_.apply(preferences_.getInt(comforts::kPrefSoundOn, comforts::kSoundOnDefault) != 0,
                 preferences_.getFloat(comforts::kPrefSoundVolume, comforts::kSoundVolumeDefault),
                 preferences_.getInt(comforts::kPrefMusicOn, comforts::kMusicOnDefault) != 0);
}

void PlayerSettings::toggleFullscreen() {
    setFullscreen(!fullscreen_);
    preferences_.setInt(comforts::kPrefFullscreen, fullscreen_ ? 1 : 0);
    // Counts this write as already taken in, so the next apply() does not switch again.
    seenStored_ = fullscreen_;
}

void PlayerSettings::setFullscreen(bool on) {
    // The desktop's own mode: no mode switch, the game's 9:16 view letterboxed on the screen.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

}  // namespace app

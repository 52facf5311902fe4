#include "app/frontend/PlayerSettings.h"

#include "meta/PreferenceKeys.h"

namespace app {

PlayerSettings::PlayerSettings(SDL_Window* window, engine::SettingsStore& preferences,
                               SoundPlayer& sound, std::optional<bool> fullscreenAtStart)
    : window_(window), preferences_(preferences), sound_(sound) {
    seenStored_ = storedFullscreen();
    fullscreen_ = startsFullscreen(preferences_, fullscreenAtStart);
    apply();
}

bool PlayerSettings::startsFullscreen(const engine::SettingsStore& preferences,
                                      std::optional<bool> commandLine) {
    return commandLine.value_or(preferences.getInt(meta::kPrefFullscreen, 0) != 0);
}

bool PlayerSettings::storedFullscreen() const {
    return preferences_.getInt(meta::kPrefFullscreen, 0) != 0;
}

void PlayerSettings::apply() {
    if (const bool stored = storedFullscreen(); stored != seenStored_) {
        seenStored_ = stored;
        setFullscreen(stored);
    }
    const int cap = preferences_.getInt(meta::kPrefFrameCap, meta::kFrameCapDefault);
    frameCap_ = cap == 30 || cap == 60 ? cap : 0;
    sound_.apply(preferences_.getInt(meta::kPrefSoundOn, meta::kSoundOnDefault) != 0,
                 preferences_.getFloat(meta::kPrefSoundVolume, meta::kSoundVolumeDefault),
                 preferences_.getInt(meta::kPrefMusicOn, meta::kMusicOnDefault) != 0);
}

void PlayerSettings::toggleFullscreen() {
    setFullscreen(!fullscreen_);
    preferences_.setInt(meta::kPrefFullscreen, fullscreen_ ? 1 : 0);
    seenStored_ = fullscreen_;
}

void PlayerSettings::setFullscreen(bool on) {
    // The desktop's own mode: no mode switch, the game's 9:16 view letterboxed on the screen.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

}  // namespace app

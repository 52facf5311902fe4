#pragma once
// Applies the player's preferences (meta/PreferenceKeys.h) to the desktop program once per
// drawn frame: fullscreen or windowed, the frame-rate cap, and the sound's switches and volume.
// The settings panel writes them in the game; this is where they take effect.
#include <SDL.h>

#include <optional>

#include "app/frontend/SoundPlayer.h"
#include "engine/Settings.h"

namespace app {

class PlayerSettings {
  public:
    /// Whether the window opens fullscreen: the command line's --fullscreen / --windowed
    /// (`commandLine`) wins over the stored preference for this run.
    static bool startsFullscreen(const engine::SettingsStore& preferences,
                                 std::optional<bool> commandLine);
    /// `window` was opened as startsFullscreen() says; the stored preference takes over again
    /// once the player changes it.
    PlayerSettings(SDL_Window* window, engine::SettingsStore& preferences, SoundPlayer& sound,
                   std::optional<bool> fullscreenAtStart);

    /// Takes in the preferences as they are now; cheap when nothing changed.
    void apply();
    /// Drawn frames per second at most: 30, 60, or 0 for the display's own pace.
    int frameCap() const { return frameCap_; }
    bool fullscreen() const { return fullscreen_; }
    /// F11: the other window mode, remembered in the preferences.
    void toggleFullscreen();

  private:
    bool storedFullscreen() const;
    void setFullscreen(bool on);

    SDL_Window* window_;
    engine::SettingsStore& preferences_;
    SoundPlayer& sound_;
    bool fullscreen_ = false;
    bool seenStored_ = false;  // the stored preference as last taken in
    int frameCap_ = 60;
};

}  // namespace app

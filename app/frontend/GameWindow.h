#pragma once
// The SDL window and its renderer: resizable, high-DPI aware, vsync when the driver offers it,
// with the game's 9:16 viewport letterboxed inside the drawable area.
#include <SDL.h>

#include <string>

#include "app/frontend/SdlHandles.h"
#include "app/frontend/Viewport.h"

namespace app {

class GameWindow {
  public:
    /// Throws WindowError when no window or renderer can be made. `fullscreen` opens it on the
    /// whole desktop at once (a switch after creation is not seen by every GL driver at once).
    GameWindow(const std::string& title, int width, int height, bool fullscreen = false);

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    /// Refits the viewport to the current drawable size; call once per drawn frame.
    const Viewport& refreshViewport();
    const Viewport& viewport() const { return viewport_; }
    /// Whether presenting waits for the display; without it the loop sleeps on its own.
    bool vsync() const { return vsync_; }

  private:
    WindowPtr window_;
    RendererPtr renderer_;
    Viewport viewport_;
    bool vsync_ = false;
};

}  // namespace app

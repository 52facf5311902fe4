#pragma once
#include <SDL.h>

#include <string>

namespace app {

/// Saves what the renderer has drawn so far as a PNG. Call after drawing and before
/// SDL_RenderPresent (the back buffer is undefined after a present). False on failure, with
/// SDL's error in `error`.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace app

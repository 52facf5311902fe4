#include "app/frontend/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace app {

namespace {

// The software renderer shows its picture through the window's framebuffer. On X11 SDL would
// upload it as an OpenGL texture each frame; without a GPU (Mesa's llvmpipe, Xvfb) that upload
// costs more than the whole frame's drawing, while X's shared-memory image costs a fraction of
// it. Other video drivers keep SDL's choice; the environment variable still overrides.
void preferPlainFramebufferOnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

SdlSession::SdlSession() {
    // Smooth scaling for sprites drawn at sizes between raster steps; a phone keeps portrait.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("SDL cannot start: ") + SDL_GetError());
    preferPlainFramebufferOnX11();
    if (TTF_Init() != 0) {
        std::string error = TTF_GetError();
        SDL_Quit();
        throw WindowError("SDL_ttf cannot start: " + error);
    }
}

SdlSession::~SdlSession() {
    TTF_Quit();
    SDL_Quit();
}

}  // namespace app

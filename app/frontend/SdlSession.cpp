#include "app/frontend/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace app {

SdlSession::SdlSession() {
    // Smooth scaling for sprites drawn at sizes between raster steps; a phone keeps portrait.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError(std::string("SDL cannot start: ") + SDL_GetError());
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

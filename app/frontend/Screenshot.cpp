#include "app/frontend/Screenshot.h"

#include <SDL_image.h>

#include "app/frontend/SdlHandles.h"

namespace app {

bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    // The whole output, letterbox included: read with no viewport in the way.
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderSetViewport(renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    bool ok = surface && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              surface->pixels, surface->pitch) == 0;
    if (ok) {
        // Some back buffers carry no alpha; the picture is opaque whatever they hold.
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < width; ++x)
                row[x] |= 0xFF000000u;
        }
        ok = IMG_SavePNG(surface.get(), path.c_str()) == 0;
    }
    if (!ok) error = SDL_GetError();
    SDL_RenderSetViewport(renderer, &viewport);
    return ok;
}

}  // namespace app

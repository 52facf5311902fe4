#pragma once
// One drawn frame of what the scene holds: the letterbox bars, the camera's background, the
// play field (sprites, lines, particles), world canvases, then screen canvases.
#include <SDL.h>

#include "app/frontend/SceneRenderer.h"
#include "app/frontend/SpriteCache.h"
#include "app/frontend/TextCache.h"
#include "app/frontend/UiDrawer.h"
#include "app/frontend/Viewport.h"
#include "engine/World.h"

namespace app {

class FrameDrawer {
  public:
    FrameDrawer(SDL_Renderer* renderer, const std::string& spritesDir, FontFiles fonts,
                engine::Log& log);

    /// Draws into the back buffer; the caller presents (or reads it for a screenshot first).
    void draw(engine::World& world, const Viewport& viewport);

    const SpriteCache& sprites() const { return sprites_; }
    const TextCache& texts() const { return texts_; }
    TextCache& texts() { return texts_; }

  private:
    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
    SceneRenderer scene_;
    UiDrawer ui_;
};

}  // namespace app

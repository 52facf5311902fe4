#pragma once
// Draws the play field through the main camera: the draw order's pieces (sprites, lines,
// particle effects), bottom to top.
#include <SDL.h>

#include "app/frontend/CameraView.h"
#include "app/frontend/SdlHandles.h"
#include "app/frontend/SpriteCache.h"
#include "engine/render/DrawOrder.h"

namespace engine {
class Sprite;
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace app {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites);

    void draw(const engine::DrawOrder& order, const CameraView& view);

  private:
    void drawSprite(const engine::Sprite& sprite, const CameraView& view);
    void drawLine(const engine::LineRenderer& line, const CameraView& view);
    void drawParticles(const engine::ParticleEffect& effect, const CameraView& view);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TexturePtr dot_;  // a soft round particle
};

}  // namespace app

#pragma once
// Draws the play field: every enabled Sprite, LineRenderer and ParticleEffect of the scene's
// active objects through the main camera, in sortOrder (ties keep the scene's order).
#include <SDL.h>

#include <vector>

#include "app/frontend/CameraView.h"
#include "app/frontend/SdlHandles.h"
#include "app/frontend/SpriteCache.h"
#include "engine/Scene.h"

namespace engine {
class Sprite;
class LineRenderer;
class ParticleEffect;
}  // namespace engine

namespace app {

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites);

    void draw(const engine::Scene& scene, const CameraView& view);

  private:
    struct Item {
        int sortOrder;
        const engine::Component* component;
    };
    void collect(const engine::GameObject& object);
    void drawSprite(const engine::Sprite& sprite, const CameraView& view);
    void drawLine(const engine::LineRenderer& line, const CameraView& view);
    void drawParticles(const engine::ParticleEffect& effect, const CameraView& view);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TexturePtr dot_;  // a soft round particle
    std::vector<Item> items_;
};

}  // namespace app

/*
 * Paints one frame into the renderer's back buffer, each layer over the one before. The scene and
 * UI drawers are handed the same sprite cache, and both caches are told when the frame is over.
 * Without a camera the field stays black and only the screen canvases are drawn.
 */
#include "app/frontend/FrameDrawer.h"

#include "app/frontend/CameraView.h"
#include "app/frontend/Shapes.h"
#include "engine/Camera.h"
#include "engine/Scene.h"

namespace app {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, const std::string& spritesDir, FontFiles fonts,
                         engine::Log& log)
    : renderer_(renderer),
      sprites_(renderer, spritesDir, log),
      texts_(renderer, std::move(fonts), log),
      scene_(renderer, sprites_),
      ui_(renderer, sprites_, texts_) {}

void FrameDrawer::draw(engine::World& world, const Viewport& viewport) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    SDL_Rect area{viewport.x(), viewport.y(), viewport.width(), viewport.height()};
    SDL_RenderSetViewport(renderer_, &area);
    // SDL takes the clip relative to the viewport just set, hence the zero origin.
    SDL_Rect clip{0, 0, viewport.width(), viewport.height()};
    SDL_RenderSetClipRect(renderer_, &clip);

    engine::Camera* camera = world.hasScene() ? world.mainCamera() : nullptr;
    SDL_Color background = toSdl(camera ? camera->background : engine::Color{0, 0, 0, 1});
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    // Opaque: a blended fill of the whole field costs the software renderer a pass per pixel.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, nullptr);
    // Blending is switched back on for the layers that follow, since the opaque fill above needed
    // it off.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    const engine::DrawOrder& order = world.drawOrder();
    if (camera) {
        CameraView view(*camera, viewport);
        scene_.draw(order, view);
        ui_.drawWorldCanvases(order, view);
    }
    ui_.drawScreenCanvases(world, order, viewport);

    // The clip is lifted so it does not cut what the caller still draws over this frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    sprites_.endFrame();
    texts_.endFrame();
}

}  // namespace app

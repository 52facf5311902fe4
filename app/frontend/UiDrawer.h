#pragma once
// Draws the draw order's canvases: world canvases (health bars, in world units through the
// camera), then screen canvases (1080 x 1920 reference pixels scaled to the viewport), each
// widget in its place: an object's Image, then its Slider, then its Text. A Button changes the
// look of its own subtree: a little darker and lower while pressed, dimmed while not
// interactable.
#include <SDL.h>

#include <vector>

#include "app/frontend/CameraView.h"
#include "app/frontend/Shapes.h"
#include "app/frontend/SpriteCache.h"
#include "app/frontend/TextCache.h"
#include "engine/World.h"
#include "engine/render/DrawOrder.h"

namespace engine {
class Canvas;
class Image;
class Slider;
class Text;
class UiRect;
}  // namespace engine

namespace app {

class UiDrawer {
  public:
    UiDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

    /// Canvases with worldSpace set; needs the main camera.
    void drawWorldCanvases(const engine::DrawOrder& order, const CameraView& view);
    void drawScreenCanvases(const engine::World& world, const engine::DrawOrder& order,
                            const Viewport& viewport);

    /// Where a widget lands in pixels, and how many pixels one of its units is.
    class Space {
      public:
        virtual ~Space() = default;
        virtual Box boxOf(const engine::GameObject& object, const engine::UiRect& rect) const = 0;
        virtual float pixelsPerUnit() const = 0;
    };

  private:
    void drawCanvas(const engine::DrawOrder::CanvasLayer& layer, const Space& space);
    /// What the buttons above a widget (itself included) do to it.
    struct Look {
        engine::Color tint = engine::Color::white();
        /// Pictures only (a disabled button darkens them, not its texts).
        engine::Color imageTint = engine::Color::white();
        float drop = 0;  ///< pixels down
    };
    static Look lookOf(const engine::DrawOrder::Widget& widget, const Space& space);
    void drawWidget(const engine::DrawOrder::Widget& widget, const Space& space, Look look);
    void drawImage(const engine::Image& image, const Box& box, const Space& space,
                   engine::Color tint);
    void drawSlider(const engine::Slider& slider, const engine::Image* background, const Box& box,
                    const Space& space, engine::Color tint);
    void drawText(const engine::Text& text, const Box& box, const Space& space, engine::Color tint);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
};

}  // namespace app

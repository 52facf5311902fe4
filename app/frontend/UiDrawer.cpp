/*
 * Paints user interface widgets as filled boxes and textures. The two public draw calls differ in
 * the Space they build, which maps a widget's rectangle to a pixel box; from there both share one
 * path. For each widget, lookOf folds the states of the buttons above it into tints and a downward
 * shift, then drawWidget applies these and hands the box to the image, slider and text painters.
 * Sizes in a box may be negative when an object is mirrored by its scale, so the painters take
 * absolute values where they need a length.
 */
#include "app/frontend/UiDrawer.h"

#include "app/frontend/WidgetLook.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace app {

namespace {

constexpr float kPressedDrop = 0.05f;  // of the button's height

// World y points up and SDL's down: angles turn the other way round on screen.
float screenAngle(const engine::GameObject& object) {
    return -object.eulerAngles().z;
}

class ScreenSpace final : public UiDrawer::Space {
  public:
    // The canvas scale is read once here, so all layers drawn through this object share it. World
    // and viewport are held by reference and must outlive it.
    ScreenSpace(const engine::World& world, const Viewport& viewport)
        : world_(world), viewport_(viewport), scale_(world.canvasScale()) {}
    // The bounds supply just the centre; the size comes from the rectangle itself and the rotation
    // travels separately as the angle. A width of 200 units at object scale 0.5 and canvas scale
    // 0.5 becomes 50 pixels.
    Box boxOf(const engine::GameObject& object, const engine::UiRect& rect) const override {
        engine::Aabb b = rect.bounds();
        engine::Vec2 centre = (b.min + b.max) * 0.5f;
        engine::Vec3 s = object.drawnLossyScale();
        return {viewport_.toViewportPixels(world_.canvasToScreen(centre)),
                {rect.size.x * s.x * scale_, rect.size.y * s.y * scale_},
                screenAngle(object)};
    }
    float pixelsPerUnit() const override { return scale_; }

  private:
    const engine::World& world_;
    const Viewport& viewport_;
    float scale_;
};

class WorldSpace final : public UiDrawer::Space {
  public:
    explicit WorldSpace(const CameraView& view) : view_(view) {}
    // Here the object's drawn position serves as the centre of the box, and the camera supplies
    // the scale.
    Box boxOf(const engine::GameObject& object, const engine::UiRect& rect) const override {
        engine::Vec3 s = object.drawnLossyScale();
        float ppu = view_.pixelsPerUnit();
        return {view_.toPixels(object.drawnPosition()),
                {rect.size.x * s.x * ppu, rect.size.y * s.y * ppu},
                screenAngle(object)};
    }
    float pixelsPerUnit() const override { return view_.pixelsPerUnit(); }

  private:
    const CameraView& view_;
};

// Pixels per unit of a widget's own sizes (font size, corner radius): its scale counts too, so
// a scaled wheel shrinks its labels along with its segments.
float unitPixels(const UiDrawer::Space& space, const engine::Component& widget) {
    // A single factor has to serve both directions, so the vertical scale decides; abs keeps sizes
    // positive for a mirrored widget.
    return space.pixelsPerUnit() * std::abs(widget.object().drawnLossyScale().y);
}

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

void UiDrawer::drawWorldCanvases(const engine::DrawOrder& order, const CameraView& view) {
    WorldSpace space(view);
    for (const auto& layer : order.worldCanvases())
        drawCanvas(layer, space);
}

void UiDrawer::drawScreenCanvases(const engine::World& world, const engine::DrawOrder& order,
                                  const Viewport& viewport) {
    ScreenSpace space(world, viewport);
    for (const auto& layer : order.screenCanvases())
        drawCanvas(layer, space);
}

void UiDrawer::drawCanvas(const engine::DrawOrder::CanvasLayer& layer, const Space& space) {
    for (const engine::DrawOrder::Widget& widget : layer.widgets)
        drawWidget(widget, space, lookOf(widget, space));
}

UiDrawer::Look UiDrawer::lookOf(const engine::DrawOrder::Widget& widget, const Space& space) {
    // Applied from the canvas down, as the buttons nest.
    Look look;
    // Effects add up over nested buttons: pressed ones 200 and 100 pixels tall shift the widget by
    // 10 + 5 = 15 pixels. A disabled button counts as disabled even if its pressed flag is set,
    // and a pressed one without a rectangle tints but does not shift.
    for (const auto& [button, rect] : widget.pressers) {
        if (!button->interactable) {
            look.imageTint = multiply(look.imageTint, kDisabledImageTint);
        } else if (button->pressed) {
            look.tint = multiply(look.tint, kPressedTint);
            if (rect)
                look.drop += std::abs(space.boxOf(button->object(), *rect).size.y) * kPressedDrop;
        }
    }
    return look;
}

void UiDrawer::drawWidget(const engine::DrawOrder::Widget& widget, const Space& space, Look look) {
    Box box = space.boxOf(*widget.object, *widget.rect);
    // Pixel y grows downwards, so adding lowers the widget. The shift happens before painting,
    // which keeps image, slider and text together.
    box.centre.y += look.drop;
    for (const auto& [image, slider] : widget.paints) {
        if (image && image->enabled())
            drawImage(*image, box, space, multiply(look.tint, look.imageTint));
        else if (slider)
            drawSlider(*slider, widget.image, box, space, multiply(look.tint, look.imageTint));
    }
    // Text gets look.tint alone, so a disabled button leaves its label's colour as it is.
    if (widget.text && widget.text->enabled()) drawText(*widget.text, box, space, look.tint);
}

void UiDrawer::drawImage(const engine::Image& image, const Box& box, const Space& space,
                         engine::Color tint) {
    engine::Color color = multiply(image.color, tint);
    // Leaving before the sprite lookup means an invisible picture is neither loaded nor kept fresh
    // in the cache.
    if (color.a <= 0) return;
    // An image without a file name is a plain box in its own colour.
    if (image.image.empty()) {
        fillRoundedBox(renderer_, box, image.cornerRadius * unitPixels(space, image), color);
        return;
    }
    SDL_Texture* texture = sprites_.get(image.image, std::abs(box.size.x), std::abs(box.size.y));
    drawTexture(renderer_, texture, box, color);
}

void UiDrawer::drawSlider(const engine::Slider& slider, const engine::Image* background,
                          const Box& box, const Space& space, engine::Color tint) {
    // The background's corner radius shapes the bar even when that image is disabled and the
    // slider paints the bar itself.
    float radius = background ? background->cornerRadius * unitPixels(space, *background) : 0;
    // An Image of its own is the bar's background; without one the slider paints its own.
    if (!background || !background->enabled())
        fillRoundedBox(renderer_, box, radius, multiply(slider.backgroundColor, tint));
    float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    // At zero the background stays visible without any fill.
    if (t <= 0) return;
    // A linked fill image overrides the slider's fill colour, and its corner radius replaces the
    // bar's if positive; its own file name is not used here.
    const engine::Image* fillImage = slider.fill.tryGet();
    engine::Color fill = fillImage ? fillImage->color : slider.fillColor;
    if (fillImage && fillImage->cornerRadius > 0)
        radius = fillImage->cornerRadius * unitPixels(space, *fillImage);
    // The fill is placed by its centre, so it shifts left by half the empty part. With a 200 pixel
    // bar at t = 0.25 it is 50 wide and centred at -75, covering -100 to -50.
    float width = std::abs(box.size.x), fillWidth = width * t;
    Box part{
        box.toPixels({(fillWidth - width) / 2, 0}), {fillWidth, std::abs(box.size.y)}, box.angle};
    // Half the fill's width caps the radius, so a nearly empty bar does not get corners wider than
    // itself.
    fillRoundedBox(renderer_, part, std::min(radius, fillWidth / 2), multiply(fill, tint));
}

void UiDrawer::drawText(const engine::Text& text, const Box& box, const Space& space,
                        engine::Color tint) {
    engine::Color color = multiply(text.color, tint);
    if (color.a <= 0 || text.text.empty()) return;
    // Rounded to whole pixels because the size is part of the text cache's key; a label whose
    // scale is animated gets an entry for each size it passes through.
    int pixels = int(std::lround(text.fontSize * unitPixels(space, text)));
    float width = std::abs(box.size.x);
    const TextCache::Rendered* rendered =
        texts_.get(text.text, pixels, text.bold, {width, std::abs(box.size.y)}, text.align);
    if (!rendered) return;
    // Aligned horizontally inside the rectangle, centred vertically.
    float x = 0;
    // Offsets run from the box's centre: a 60 pixel text aligned left in a 200 pixel box moves by
    // -70 and so starts at the left edge, -100.
    if (text.align < 0) x = (rendered->width - width) / 2;
    if (text.align > 0) x = (width - rendered->width) / 2;
    Box label{box.toPixels({x, 0}), {float(rendered->width), float(rendered->height)}, box.angle};
    // The cached texture is white, so this colour alone decides how the text looks.
    drawTexture(renderer_, rendered->texture.get(), label, color);
}

}  // namespace app

#include "app/frontend/UiDrawer.h"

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

constexpr engine::Color kPressedTint{0.85f, 0.85f, 0.85f, 1};
constexpr float kPressedDrop = 0.05f;  // of the button's height
constexpr engine::Color kDisabledTint{0.6f, 0.6f, 0.62f, 0.85f};

// World y points up and SDL's down: angles turn the other way round on screen.
float screenAngle(const engine::GameObject& object) {
    return -object.eulerAngles().z;
}

class ScreenSpace final : public UiDrawer::Space {
  public:
    ScreenSpace(const engine::World& world, const Viewport& viewport)
        : world_(world), viewport_(viewport), scale_(world.canvasScale()) {}
    Box boxOf(const engine::GameObject& object, const engine::UiRect& rect) const override {
        engine::Aabb b = rect.bounds();
        engine::Vec2 centre = (b.min + b.max) * 0.5f;
        engine::Vec3 s = object.lossyScale();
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
    Box boxOf(const engine::GameObject& object, const engine::UiRect& rect) const override {
        engine::Vec3 s = object.lossyScale();
        float ppu = view_.pixelsPerUnit();
        return {view_.toPixels(object.position()),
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
    return space.pixelsPerUnit() * std::abs(widget.object().lossyScale().y);
}

void collectCanvases(const engine::GameObject& object, bool worldSpace,
                     std::vector<const engine::Canvas*>& out) {
    if (!object.activeInScene()) return;
    if (auto* canvas = object.get<engine::Canvas>(); canvas && canvas->enabled()) {
        // A canvas inside a canvas is drawn as part of the outer one.
        if (canvas->worldSpace == worldSpace) out.push_back(canvas);
        return;
    }
    for (const auto& child : object.children())
        collectCanvases(*child, worldSpace, out);
}

void collectSliderFills(const engine::GameObject& object, std::set<const engine::Image*>& out) {
    for (const auto& c : object.components())
        if (auto* slider = dynamic_cast<const engine::Slider*>(c.get()))
            if (auto* fill = slider->fill.tryGet()) out.insert(fill);
    for (const auto& child : object.children())
        collectSliderFills(*child, out);
}

}  // namespace

UiDrawer::UiDrawer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

std::vector<const engine::Canvas*> UiDrawer::canvases(const engine::Scene& scene,
                                                      bool worldSpace) const {
    std::vector<const engine::Canvas*> found;
    for (const auto& root : scene.roots())
        collectCanvases(*root, worldSpace, found);
    std::stable_sort(found.begin(), found.end(),
                     [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
    return found;
}

void UiDrawer::drawWorldCanvases(const engine::Scene& scene, const CameraView& view) {
    WorldSpace space(view);
    for (const engine::Canvas* canvas : canvases(scene, true))
        drawCanvas(*canvas, space);
}

void UiDrawer::drawScreenCanvases(const engine::World& world, const Viewport& viewport) {
    if (!world.hasScene()) return;
    ScreenSpace space(world, viewport);
    for (const engine::Canvas* canvas : canvases(world.scene(), false))
        drawCanvas(*canvas, space);
}

void UiDrawer::drawCanvas(const engine::Canvas& canvas, const Space& space) {
    sliderFills_.clear();
    collectSliderFills(canvas.object(), sliderFills_);
    drawObject(canvas.object(), space, Look{});
}

void UiDrawer::drawObject(const engine::GameObject& object, const Space& space, Look look) {
    if (!object.activeInScene()) return;
    const auto* rect = object.get<engine::UiRect>();
    if (auto* button = object.get<engine::Button>()) {
        if (!button->interactable) {
            look.tint = multiply(look.tint, kDisabledTint);
        } else if (button->pressed) {
            look.tint = multiply(look.tint, kPressedTint);
            if (rect) look.drop += std::abs(space.boxOf(object, *rect).size.y) * kPressedDrop;
        }
    }
    if (rect) {
        Box box = space.boxOf(object, *rect);
        box.centre.y += look.drop;
        for (const auto& c : object.components()) {
            if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
                if (image->enabled() && !sliderFills_.count(image))
                    drawImage(*image, box, space, look.tint);
            } else if (auto* slider = dynamic_cast<const engine::Slider*>(c.get())) {
                drawSlider(*slider, box, space, look.tint);
            }
        }
        if (auto* text = object.get<engine::Text>(); text && text->enabled())
            drawText(*text, box, space, look.tint);
    }
    for (const auto& child : object.children())
        drawObject(*child, space, look);
}

void UiDrawer::drawImage(const engine::Image& image, const Box& box, const Space& space,
                         engine::Color tint) {
    engine::Color color = multiply(image.color, tint);
    if (color.a <= 0) return;
    if (image.image.empty()) {
        fillRoundedBox(renderer_, box, image.cornerRadius * unitPixels(space, image), color);
        return;
    }
    SDL_Texture* texture = sprites_.get(image.image, std::abs(box.size.x), std::abs(box.size.y));
    drawTexture(renderer_, texture, box, color);
}

void UiDrawer::drawSlider(const engine::Slider& slider, const Box& box, const Space& space,
                          engine::Color tint) {
    const engine::GameObject& object = slider.object();
    const engine::Image* background = object.get<engine::Image>();
    float radius = background ? background->cornerRadius * unitPixels(space, *background) : 0;
    // An Image of its own is the bar's background; without one the slider paints its own.
    if (!background || !background->enabled())
        fillRoundedBox(renderer_, box, radius, multiply(slider.backgroundColor, tint));
    float t = std::clamp(slider.normalizedValue(), 0.0f, 1.0f);
    if (t <= 0) return;
    const engine::Image* fillImage = slider.fill.tryGet();
    engine::Color fill = fillImage ? fillImage->color : slider.fillColor;
    if (fillImage && fillImage->cornerRadius > 0)
        radius = fillImage->cornerRadius * unitPixels(space, *fillImage);
    float width = std::abs(box.size.x), fillWidth = width * t;
    Box part{
        box.toPixels({(fillWidth - width) / 2, 0}), {fillWidth, std::abs(box.size.y)}, box.angle};
    fillRoundedBox(renderer_, part, std::min(radius, fillWidth / 2), multiply(fill, tint));
}

void UiDrawer::drawText(const engine::Text& text, const Box& box, const Space& space,
                        engine::Color tint) {
    engine::Color color = multiply(text.color, tint);
    if (color.a <= 0 || text.text.empty()) return;
    int pixels = int(std::lround(text.fontSize * unitPixels(space, text)));
    float width = std::abs(box.size.x);
    const TextCache::Rendered* rendered =
        texts_.get(text.text, pixels, text.bold, {width, std::abs(box.size.y)}, text.align);
    if (!rendered) return;
    // Aligned horizontally inside the rectangle, centred vertically.
    float x = 0;
    if (text.align < 0) x = (rendered->width - width) / 2;
    if (text.align > 0) x = (width - rendered->width) / 2;
    Box label{box.toPixels({x, 0}), {float(rendered->width), float(rendered->height)}, box.angle};
    drawTexture(renderer_, rendered->texture.get(), label, color);
}

}  // namespace app

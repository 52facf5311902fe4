/*
 * Walks the draw order's field pieces in sequence and turns each into SDL drawing, so later pieces
 * cover earlier ones. The CameraView converts world places with toPixels and world lengths with
 * pixelsPerUnit, and the helpers in Shapes do the drawing. The particle dot is built once in the
 * constructor and then tinted and scaled for each particle.
 */
#include "app/frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/Shapes.h"
#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"

namespace app {

namespace {

constexpr int kDotSize = 64;

// White, opaque in the middle and fading to the rim, so particles read as glowing points.
TexturePtr makeDot(SDL_Renderer* renderer) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, kDotSize, kDotSize, 32, SDL_PIXELFORMAT_ARGB8888));
    // Without a surface there is no dot; drawTexture ignores a null texture, so particles just go
    // undrawn.
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    // SDL gives the pitch in bytes, while the rows below are indexed in 4-byte pixels.
    int pitch = surface->pitch / 4;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            // Sampling at pixel centres keeps the dot symmetric: x = 0 gives about -0.98 and x =
            // 63 about 0.98.
            float dx = (x + 0.5f) / kDotSize * 2 - 1, dy = (y + 0.5f) / kDotSize * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Squaring softens the rim and the factor widens the core: alpha is full up to r of
            // about 0.33, 0.55 at r = 0.5, and 0 from r = 1 into the corners.
            a = std::min(1.0f, a * a * 2.2f);
            pixels[y * pitch + x] = (Uint32(a * 255) << 24) | 0x00FFFFFFu;
        }
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

float zAngle(const engine::GameObject& object) {
    return object.eulerAngles().z;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteCache& sprites)
    : renderer_(renderer), sprites_(sprites), dot_(makeDot(renderer)) {}

void SceneRenderer::draw(const engine::DrawOrder& order, const CameraView& view) {
    for (const engine::DrawOrder::FieldPiece& piece : order.field()) {
        if (piece.sprite)
            drawSprite(*piece.sprite, view);
        else if (piece.line)
            drawLine(*piece.line, view);
        else if (piece.particles)
            drawParticles(*piece.particles, view);
    }
}

void SceneRenderer::drawSprite(const engine::Sprite& sprite, const CameraView& view) {
    if (sprite.image.empty() || sprite.color.a <= 0) return;
    const engine::GameObject& object = sprite.object();
    engine::Vec3 scale = object.drawnLossyScale();
    // The offset is scaled first and then turned with the object, so an off-centre picture swings
    // around its object's position.
    engine::Vec3 offset{sprite.offset.x * scale.x, sprite.offset.y * scale.y, 0};
    engine::Vec3 centre = object.drawnPosition() + object.rotation().rotate(offset);
    float ppu = view.pixelsPerUnit();
    // World y points up and SDL's down: the angle turns the other way round.
    Box box{view.toPixels(centre),
            {sprite.size.x * scale.x * ppu, sprite.size.y * scale.y * ppu},
            -zAngle(object)};
    // A negative scale makes the box size negative, which drawTexture reads as a flip; the cache
    // is asked for the plain size.
    SDL_Texture* texture = sprites_.get(sprite.image, std::abs(box.size.x), std::abs(box.size.y));
    drawTexture(renderer_, texture, box, sprite.color);
}

void SceneRenderer::drawLine(const engine::LineRenderer& line, const CameraView& view) {
    engine::Vec2 a = view.toPixels(line.point0), b = view.toPixels(line.point1);
    float width = std::max(1.0f, line.width * view.pixelsPerUnit());
    // A faint wider band behind the core reads as a glow (the laser's beam).
    engine::Color glow = line.color;
    glow.a *= 0.3f;
    fillBand(renderer_, a, b, width * 2.2f, glow);
    fillBand(renderer_, a, b, width, line.color);
}

void SceneRenderer::drawParticles(const engine::ParticleEffect& effect, const CameraView& view) {
    float ppu = view.pixelsPerUnit();
    for (const auto& particle : effect.particles()) {
        float size = effect.sizeAt(particle) * ppu;
        if (size < 0.5f) continue;
        Box box{view.toPixels(particle.position), {size, size}, 0};
        drawTexture(renderer_, dot_.get(), box, effect.colorAt(particle));
    }
}

}  // namespace app

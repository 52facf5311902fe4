/*
 * Fills solid shapes and draws textures in pixels, with y down. Rounded boxes and bands each build
 * a rim of points and share one triangle-fan filler, while pictures go through SDL's copy calls.
 * markOpaque keeps its mark in the texture's user data, where drawTexture later looks for it to
 * choose between a plain copy and blending, so other code must not use that slot.
 */
#include "app/frontend/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

Uint8 toByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Vertex 0 is the centre and rim point i is vertex 1 + i. The modulo closes the shape: four rim
// points give triangles 0-1-2, 0-2-3, 0-3-4 and 0-4-1. The rim must run in order around the
// centre, or triangles would overlap.
void fillFan(SDL_Renderer* renderer, engine::Vec2 centre, const std::vector<engine::Vec2>& rim,
             SDL_Color color) {
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(rim.size() + 1);
    vertices.push_back({{centre.x, centre.y}, color, {0, 0}});
    for (auto p : rim)
        vertices.push_back({{p.x, p.y}, color, {0, 0}});
    std::vector<int> indices;
    indices.reserve(rim.size() * 3);
    for (int i = 0, n = int(rim.size()); i < n; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % n);
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

// What a texture's user data points at when every pixel of it is opaque.
char opaqueMark;

// Only the address of the mark is compared; its value is never read.
bool isOpaque(SDL_Texture* texture) {
    return SDL_GetTextureUserData(texture) == &opaqueMark;
}

}  // namespace

// With y down a positive angle turns clockwise: at 90 degrees the local point (1, 0) lands one
// pixel below the centre.
engine::Vec2 Box::toPixels(engine::Vec2 local) const {
    float rad = angle * engine::kDeg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    return {centre.x + local.x * c - local.y * s, centre.y + local.x * s + local.y * c};
}

SDL_Color toSdl(engine::Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

engine::Color multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void fillRoundedBox(SDL_Renderer* renderer, const Box& box, float radius, engine::Color color) {
    float hw = std::abs(box.size.x) / 2, hh = std::abs(box.size.y) / 2;
    if (hw <= 0 || hh <= 0 || color.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    std::vector<engine::Vec2> rim;
    if (radius < 0.5f) {
        rim = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    } else {
        // A quarter circle per corner, finer for larger radii.
        int segments = std::clamp(int(radius / 2), 3, 16);
        // The order of the corners follows the angle, starting at the lower right for 0 to 90
        // degrees, so the rim runs round without crossing itself. A radius of 10 gives 5 segments,
        // hence 6 points per corner and 24 in all.
        const engine::Vec2 corners[] = {{hw - radius, hh - radius},
                                        {-hw + radius, hh - radius},
                                        {-hw + radius, -hh + radius},
                                        {hw - radius, -hh + radius}};
        for (int corner = 0; corner < 4; ++corner) {
            for (int i = 0; i <= segments; ++i) {
                float a = (corner * 90.0f + 90.0f * i / segments) * engine::kDeg2Rad;
                rim.push_back({corners[corner].x + radius * std::cos(a),
                               corners[corner].y + radius * std::sin(a)});
            }
        }
    }
    for (auto& p : rim)
        p = box.toPixels(p);
    fillFan(renderer, box.centre, rim, toSdl(color));
}

void markOpaque(SDL_Texture* texture) {
    SDL_SetTextureUserData(texture, &opaqueMark);
}

void drawTexture(SDL_Renderer* renderer, SDL_Texture* texture, const Box& box,
                 engine::Color color) {
    if (!texture || color.a <= 0) return;
    SDL_Color c = toSdl(color);
    // Colour, alpha and blend mode stay on the texture between draws, so each is set again here.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Blending an opaque picture (the full-screen background) gives the same pixels at a
    // per-pixel cost the software renderer feels.
    const bool plainCopy = c.a == 255 && isOpaque(texture);
    SDL_SetTextureBlendMode(texture, plainCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL gets a positive size; the signs survive only as flip flags.
    float w = std::abs(box.size.x), h = std::abs(box.size.y);
    SDL_FRect dst{box.centre.x - w / 2, box.centre.y - h / 2, w, h};
    int flip =
        (box.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (box.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    // The software renderer turns every copy given an angle through a scratch surface, even
    // an angle of nought.
    if (box.angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, box.angle, nullptr,
                          SDL_RendererFlip(flip));
}

void fillBand(SDL_Renderer* renderer, engine::Vec2 a, engine::Vec2 b, float width,
              engine::Color color) {
    engine::Vec2 d = b - a;
    float length = d.length();
    if (length <= 0 || width <= 0 || color.a <= 0) return;
    // Half the width, at right angles to the band: from (0, 0) to (10, 0) with width 4, n is (0,
    // 2). The length check above keeps this from dividing by zero.
    engine::Vec2 n{-d.y / length * width / 2, d.x / length * width / 2};
    std::vector<engine::Vec2> rim = {a + n, b + n, b - n, a - n};
    fillFan(renderer, (a + b) * 0.5f, rim, toSdl(color));
}

}  // namespace app

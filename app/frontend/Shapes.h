#pragma once
// Drawing primitives in viewport pixels (SDL's orientation: y down, angles clockwise).
#include <SDL.h>

#include "engine/Math.h"

namespace app {

/// A rectangle turned about its centre: what every sprite, widget and label is drawn into.
struct Box {
    engine::Vec2 centre;
    engine::Vec2 size;  ///< width and height in pixels (negative flips the picture)
    float angle = 0;    ///< degrees clockwise on screen

    /// A point given in the box's own axes (x right, y down, from its centre).
    engine::Vec2 toPixels(engine::Vec2 local) const;
};

SDL_Color toSdl(engine::Color c);
/// Multiplies two colours channel by channel (a tint on a tint).
engine::Color multiply(engine::Color a, engine::Color b);

/// A solid rectangle with corners rounded by `radius` pixels (clamped to half the short side).
void fillRoundedBox(SDL_Renderer* renderer, const Box& box, float radius, engine::Color color);
/// Marks a texture whose every pixel is opaque: drawn at full alpha it needs no blending.
void markOpaque(SDL_Texture* texture);
/// A picture stretched over the box, tinted by `color` (alpha included).
void drawTexture(SDL_Renderer* renderer, SDL_Texture* texture, const Box& box, engine::Color color);
/// A straight band from a to b, `width` pixels wide.
void fillBand(SDL_Renderer* renderer, engine::Vec2 a, engine::Vec2 b, float width,
              engine::Color color);

}  // namespace app

#pragma once
// Sprite textures: each SVG under assets/sprites is read once and rasterised at the size it is
// drawn, rounded up to a step of a size ladder so that a tween that punches a scale does not
// rasterise on every frame. Textures are cached per (file, step) and evicted once unused.
// Opaque pictures (the full-screen background) are the exception: they are rasterised at the
// exact size they are drawn, so that the software renderer copies them without scaling.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/frontend/SdlHandles.h"
#include "engine/Log.h"

namespace app {

class SpriteCache {
  public:
    SpriteCache(SDL_Renderer* renderer, std::string spritesDir, engine::Log& log);

    /// The picture `file` (a name under the sprites folder) for drawing at about `width` x
    /// `height` pixels, or nullptr when it cannot be read (warned once per file).
    SDL_Texture* get(const std::string& file, float width, float height);
    /// Call once per drawn frame: frees textures not drawn for a while.
    void endFrame();
    std::size_t textureCount() const { return textures_.size(); }

    /// The raster width used for a wanted width: the next step of the ladder.
    static int ladderStep(float pixels);

  private:
    struct Source {
        std::string bytes;
        float aspect = 1;  ///< width / height of the picture
        bool svg = false;
        bool opaque = false;  ///< every pixel of its last raster was opaque
    };
    struct Entry {
        TexturePtr texture;
        long long lastUsed = 0;
    };
    Source* source(const std::string& file);
    TexturePtr rasterise(Source& src, int width);

    SDL_Renderer* renderer_;
    std::string dir_;
    engine::Log& log_;
    std::map<std::string, Source> sources_;
    std::set<std::string> unreadable_;
    std::map<std::pair<std::string, int>, Entry> textures_;
    long long frame_ = 0;
};

/// False for names that would leave the sprites folder (absolute, "..", backslashes).
bool isSafeAssetName(const std::string& name);

}  // namespace app

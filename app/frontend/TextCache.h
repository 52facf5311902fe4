#pragma once
// Rendered texts. Each label is laid out (engine::layOutText: lines broken at spaces, shrunk to
// fit its box) and rendered once in white per (text, pixel size, bold, box, alignment) and
// tinted at draw time with a colour modulation, so a label whose colour changes (an
// affordability colour, a fade) is never laid out or rendered again. Unused entries are evicted.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "app/frontend/FontMeasure.h"
#include "app/frontend/SdlHandles.h"
#include "engine/Log.h"

namespace app {

class TextCache {
  public:
    TextCache(SDL_Renderer* renderer, FontFiles fonts, engine::Log& log);

    struct Rendered {
        TexturePtr texture;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };
    /// `text` (UTF-8) at `pixelSize` or smaller, in lines that fit `box` pixels where it can
    /// (aligned by `align`: -1 left, 0 centre, 1 right). nullptr for an empty text or a font
    /// that cannot be opened (warned once).
    const Rendered* get(const std::string& text, int pixelSize, bool bold, engine::Vec2 box,
                        int align);
    /// Call once per drawn frame: frees texts not drawn for a while.
    void endFrame();
    std::size_t textureCount() const { return texts_.size(); }
    /// Rendered since the cache was made (a steady frame adds none).
    long long renderCount() const { return renders_; }

  private:
    TTF_Font* font(int pixelSize, bool bold);
    TexturePtr render(TTF_Font* font, const std::string& lines, int align);

    using Key = std::tuple<std::string, int, bool, int, int, int>;
    struct FontEntry {
        FontPtr font;
        long long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    FontFiles files_;
    FontMeasure measure_;
    engine::Log& log_;
    std::map<std::pair<int, bool>, FontEntry> fonts_;
    std::map<Key, Rendered> texts_;
    bool fontWarned_ = false;
    long long frame_ = 0;
    long long renders_ = 0;
};

}  // namespace app

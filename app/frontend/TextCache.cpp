/*
 * Turns label strings into textures and keeps them between frames. A lookup in get either returns
 * a stored texture or goes through layout, font opening and rendering before storing the result.
 * Entries carry the number of the frame that last used them, and endFrame advances that number and
 * drops stale ones. It therefore has to run after the frame's textures have been drawn.
 */
#include "app/frontend/TextCache.h"

#include <algorithm>

namespace app {

namespace {

constexpr long long kEvictTextsAfter = 300;
constexpr long long kEvictFontsAfter = 1800;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
// The layout scales one measured size; hinting makes the smaller sizes a little wider.
constexpr float kHintingMargin = 0.97f;
// A soft limit: if one frame draws more labels than this, they all stay.
constexpr std::size_t kMaxTexts = 512;

}  // namespace

// files_ is declared before measure_ in the class, so the move has filled it by the time measure_
// is built from it.
TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, engine::Log& log)
    : renderer_(renderer), files_(std::move(fonts)), measure_(files_), log_(log) {}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    // Just texts missing from the cache get here, so a font's age counts from its last rendering,
    // not from the last drawing of its texts.
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    FontPtr opened = openFace(files_, pixelSize, bold);
    if (!opened) {
        if (!fontWarned_) log_.warn(std::string("font cannot be opened: ") + TTF_GetError());
        fontWarned_ = true;
        return nullptr;
    }
    // Taken before the move below empties opened.
    TTF_Font* raw = opened.get();
    fonts_.emplace(key, FontEntry{std::move(opened), frame_});
    return raw;
}

TexturePtr TextCache::render(TTF_Font* f, const std::string& lines, int align) {
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface;
    if (lines.find('\n') == std::string::npos) {
        surface.reset(TTF_RenderUTF8_Blended(f, lines.c_str(), white));
    } else {
        TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
        // A wrap length of 0 breaks at the layout's line breaks only.
        surface.reset(TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), white, 0));
    }
    if (!surface) return nullptr;
    ++renders_;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

const TextCache::Rendered* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                          engine::Vec2 box, int align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    // The box is cut to whole pixels, so boxes 100.2 and 100.9 wide share one entry, laid out for
    // whichever came first.
    Key key{text, pixelSize, bold, int(box.x), int(box.y), align};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const engine::TextLayout layout = engine::layOutText(text, {box.x * kHintingMargin, box.y},
                                                             float(pixelSize), bold, measure_);
        // Rounds down, 23.7 to 23, so that the text does not outgrow the box it was fitted to.
        const int size = std::clamp(int(layout.fontSize), kMinPixels, pixelSize);
        TTF_Font* f = font(size, bold);
        if (!f) return nullptr;
        TexturePtr texture = render(f, layout.joined(), align);
        if (!texture) return nullptr;
        Rendered r;
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &r.width, &r.height);
        r.texture = std::move(texture);
        it = texts_.emplace(std::move(key), std::move(r)).first;
    }
    it->second.lastUsed = frame_;
    // Adding other entries does not move map nodes, so the pointer holds until endFrame evicts the
    // entry.
    return &it->second;
}

void TextCache::endFrame() {
    // Labels drawn in the frame just ended now have lastUsed equal to frame_ - 1, which is why the
    // sweep of a crowded cache below spares them.
    ++frame_;
    std::erase_if(texts_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kEvictTextsAfter; });
    // A label that changes every frame (a running timer) must not pile up textures meanwhile.
    if (texts_.size() > kMaxTexts)
        std::erase_if(texts_, [&](const auto& kv) { return kv.second.lastUsed < frame_ - 1; });
    std::erase_if(fonts_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kEvictFontsAfter; });
}

}  // namespace app

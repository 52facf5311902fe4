#include "app/frontend/TextCache.h"

#include <algorithm>

namespace app {

namespace {

constexpr long long kEvictTextsAfter = 300;
constexpr long long kEvictFontsAfter = 1800;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 512;
constexpr float kOverhang = 1.15f;
constexpr std::size_t kMaxTexts = 512;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, engine::Log& log)
    : renderer_(renderer), files_(std::move(fonts)), log_(log) {}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    FontPtr opened;
    const std::string& file = bold ? files_.bold : files_.regular;
    if (!file.empty()) opened.reset(TTF_OpenFont(file.c_str(), pixelSize));
    if (!opened && bold) {
        // No bold face: the regular one, emboldened by the rasteriser.
        opened.reset(TTF_OpenFont(files_.regular.c_str(), pixelSize));
        if (opened) TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    }
    if (!opened) {
        if (!fontWarned_) log_.warn(std::string("font cannot be opened: ") + TTF_GetError());
        fontWarned_ = true;
        return nullptr;
    }
    TTF_Font* raw = opened.get();
    fonts_.emplace(key, FontEntry{std::move(opened), frame_});
    return raw;
}

TexturePtr TextCache::render(TTF_Font* f, const std::string& text, int wrapWidth, int align) {
    const SDL_Color white{255, 255, 255, 255};
    int oneLine = 0;
    TTF_SizeUTF8(f, text.c_str(), &oneLine, nullptr);
    // A label a little wider than its rectangle stays on one line: breaking "Spin 100" over
    // two lines because of a rounded font size reads worse than a slight overhang.
    bool fits = text.find('\n') == std::string::npos &&
                (wrapWidth <= 0 || oneLine <= wrapWidth * kOverhang);
    SurfacePtr surface;
    if (fits) {
        surface.reset(TTF_RenderUTF8_Blended(f, text.c_str(), white));
    } else {
        TTF_SetFontWrappedAlign(f, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
        surface.reset(
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(std::max(wrapWidth, 0))));
    }
    if (!surface) return nullptr;
    ++renders_;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

const TextCache::Rendered* TextCache::get(const std::string& text, int pixelSize, bool bold,
                                          int wrapWidth, int align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    Key key{text, pixelSize, bold, wrapWidth, align};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(pixelSize, bold);
        if (!f) return nullptr;
        TexturePtr texture = render(f, text, wrapWidth, align);
        if (!texture) return nullptr;
        Rendered r;
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &r.width, &r.height);
        r.texture = std::move(texture);
        it = texts_.emplace(std::move(key), std::move(r)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void TextCache::endFrame() {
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

#include "app/frontend/SpriteCache.h"

#include <SDL_image.h>

#include "app/frontend/Shapes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace app {

namespace {

constexpr long long kEvictAfterFrames = 600;
constexpr int kMaxRaster = 4096;

// The aspect from the root element's viewBox (or width/height); our art always has a viewBox.
float svgAspect(const std::string& text) {
    static const std::regex viewBox(
        R"re(viewBox\s*=\s*"\s*[-\d.eE]+[\s,]+[-\d.eE]+[\s,]+([\d.eE]+)[\s,]+([\d.eE]+)\s*")re");
    std::smatch m;
    if (std::regex_search(text, m, viewBox)) {
        float w = std::stof(m[1].str()), h = std::stof(m[2].str());
        if (w > 0 && h > 0) return w / h;
    }
    return 1;
}

// Whether the pixels of the top-left `width` x `height` of the surface are all opaque.
bool opaqueArea(SDL_Surface* surface, int width, int height) {
    if (!surface->format->Amask) return true;
    if (SDL_MUSTLOCK(surface)) return false;
    const SDL_PixelFormat* format = surface->format;
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            Uint32 pixel = 0;
            SDL_memcpy(&pixel, row + x * format->BytesPerPixel, format->BytesPerPixel);
            if ((pixel & format->Amask) != format->Amask) return false;
        }
    }
    return true;
}

}  // namespace

bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == ".." || part.empty()) return false;
    return true;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spritesDir, engine::Log& log)
    : renderer_(renderer), dir_(std::move(spritesDir)), log_(log) {}

int SpriteCache::ladderStep(float pixels) {
    // Steps of 2^(1/4) (about 19 %): a downscale by at most that much still looks sharp.
    int step = 8;
    double size = 8;
    while (step < std::ceil(pixels) && step < kMaxRaster) {
        size *= 1.189207115;
        step = int(std::ceil(size));
    }
    return std::min(step, kMaxRaster);
}

SpriteCache::Source* SpriteCache::source(const std::string& file) {
    if (auto it = sources_.find(file); it != sources_.end()) return &it->second;
    if (unreadable_.count(file)) return nullptr;
    std::ifstream in;
    if (isSafeAssetName(file)) in.open(dir_ + "/" + file, std::ios::binary);
    if (!in.is_open()) {
        unreadable_.insert(file);
        log_.warn("sprite \"" + file + "\" cannot be read from " + dir_);
        return nullptr;
    }
    Source src;
    src.bytes.assign(std::istreambuf_iterator<char>(in), {});
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), int(src.bytes.size()));
    src.svg = IMG_isSVG(rw) != 0;
    SDL_RWclose(rw);
    if (src.svg) src.aspect = svgAspect(src.bytes);
    return &sources_.emplace(file, std::move(src)).first->second;
}

TexturePtr SpriteCache::rasterise(Source& src, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), int(src.bytes.size()));
    SurfacePtr surface(src.svg ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    if (!surface) return nullptr;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // A raster whose height is not a whole number of pixels leaves its last row (or column)
    // partly covered: the picture is still an opaque one, which its exact-size raster shows.
    SDL_Surface* raster = surface.get();
    src.opaque = opaqueArea(raster, raster->w - 1, raster->h - 1);
    if (src.opaque && opaqueArea(raster, raster->w, raster->h)) markOpaque(texture.get());
    return texture;
}

SDL_Texture* SpriteCache::get(const std::string& file, float width, float height) {
    Source* src = source(file);
    if (!src) return nullptr;
    const float wanted = std::max(width, height * src->aspect);
    // Pictures that are not SVG have one size only. A scaled copy of an opaque picture costs
    // the software renderer a filtered read per pixel, an exact one a plain copy.
    int step = 0;
    if (src->svg)
        step = src->opaque ? std::clamp(int(std::ceil(wanted)), 1, kMaxRaster) : ladderStep(wanted);
    auto key = std::make_pair(file, step);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        TexturePtr texture = rasterise(*src, step);
        if (!texture) {
            log_.warn("sprite \"" + file + "\" cannot be drawn: " + SDL_GetError());
            unreadable_.insert(file);
            sources_.erase(file);
            return nullptr;
        }
        it = textures_.emplace(key, Entry{std::move(texture), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void SpriteCache::endFrame() {
    ++frame_;
    std::erase_if(textures_,
                  [&](const auto& kv) { return frame_ - kv.second.lastUsed > kEvictAfterFrames; });
}

}  // namespace app

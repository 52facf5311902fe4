/*
 * Measures UI text with real font faces. Both faces are opened once at a reference size, and each
 * result is scaled linearly to the size asked for, so no face is opened per measurement.
 */
#include "app/frontend/FontMeasure.h"

namespace app {

// The result is null when neither the wanted face nor its fallback opens.
FontPtr openFace(const FontFiles& files, int pixelSize, bool bold) {
    FontPtr opened;
    const std::string& file = bold ? files.bold : files.regular;
    if (!file.empty()) opened.reset(TTF_OpenFont(file.c_str(), pixelSize));
    if (!opened && bold) {
        // No bold face: the regular one, emboldened by the rasteriser.
        opened.reset(TTF_OpenFont(files.regular.c_str(), pixelSize));
        if (opened) TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    }
    return opened;
}

FontMeasure::FontMeasure(const FontFiles& files)
    : regular_(openFace(files, kReferencePixels, false)),
      bold_(openFace(files, kReferencePixels, true)) {}

std::unique_ptr<engine::TextMeasure> openUiFontMeasure(const FontFiles& files) {
    // The font library must be running before FontMeasure's constructor opens its faces.
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    auto measure = std::make_unique<FontMeasure>(files);
    if (!measure->usable()) return nullptr;
    return measure;
}

float FontMeasure::width(std::string_view text, float fontSize, bool bold) const {
    TTF_Font* face = bold ? bold_.get() : regular_.get();
    int w = 0;
    // The text is copied because SDL_ttf needs a terminated string, which a string_view does not
    // promise.
    if (!face || TTF_SizeUTF8(face, std::string(text).c_str(), &w, nullptr) != 0) return 0;
    return float(w) * fontSize / kReferencePixels;
}

float FontMeasure::lineHeight(float fontSize, bool bold) const {
    TTF_Font* face = bold ? bold_.get() : regular_.get();
    // Without a face, a line is taken to be as high as the font size.
    return face ? float(TTF_FontLineSkip(face)) * fontSize / kReferencePixels : fontSize;
}

}  // namespace app

#pragma once
// The UI font's widths and line heights for text layout (engine::TextMeasure). The faces are
// opened once at a reference size and the measures scaled, as the layout itself assumes;
// without a face a text counts as having no width (the draw then shows nothing anyway).
// Needs TTF_Init.
#include <SDL_ttf.h>

#include <string>

#include "app/frontend/SdlHandles.h"
#include "app/frontend/UiFont.h"
#include "engine/ui/TextLayout.h"

namespace app {

/// Opens `bold` (or the regular face emboldened) at `pixelSize`; nullptr when neither opens.
FontPtr openFace(const FontFiles& files, int pixelSize, bool bold);

class FontMeasure : public engine::TextMeasure {
  public:
    explicit FontMeasure(const FontFiles& files);

    bool usable() const { return regular_ && bold_; }
    float width(std::string_view text, float fontSize, bool bold) const override;
    float lineHeight(float fontSize, bool bold) const override;

  private:
    static constexpr int kReferencePixels = 100;
    FontPtr regular_;
    FontPtr bold_;
};

}  // namespace app

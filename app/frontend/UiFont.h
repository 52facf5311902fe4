#pragma once
// The UI font as the rest of the program names it, without SDL: its files, and its measure for
// text layout (the text-fit check of the scenes uses the very font the window draws with).
#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"

namespace app {

/// The UI's faces; an empty bold face means the regular one, emboldened.
struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// The faces' measure, starting the font library when needed; nullptr when a face does not
/// open.
std::unique_ptr<engine::TextMeasure> openUiFontMeasure(const FontFiles& files = {});

}  // namespace app

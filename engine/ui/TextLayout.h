#pragma once
// How a label's text fills its rectangle: broken into lines at spaces only (a word is never
// split), and shrunk in steps when the lines at the label's own size would not fit. Every word
// is measured once at the label's size and the narrower sizes are that measure scaled, so the
// work grows linearly with the text's length whatever the number of sizes tried.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// Widths and heights of a font, in the units of the rectangle (reference pixels, world units).
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    virtual float width(std::string_view text, float fontSize, bool bold) const = 0;
    /// From one baseline to the next.
    virtual float lineHeight(float fontSize, bool bold) const = 0;
};

struct TextLayout {
    float fontSize = 0;
    std::vector<std::string> lines;
    /// Every line inside the rectangle (the first line takes its font size in height, each
    /// further one a line height more), no word broken. False when even the smallest size
    /// tried does not fit; the lines are then those of the smallest size.
    bool fits = true;

    /// The lines joined by line breaks.
    std::string joined() const;
};

/// Sizes tried run from `fontSize` down to `fontSize` x `smallestScale` in steps of a tenth.
/// Explicit line breaks in `text` are kept.
TextLayout layOutText(std::string_view text, Vec2 box, float fontSize, bool bold,
                      const TextMeasure& measure, float smallestScale = 0.6f);

}  // namespace engine

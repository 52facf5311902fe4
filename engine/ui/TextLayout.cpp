/*
 * Splits the text into words measured once at full size, then wraps them greedily at ever smaller
 * scales until a layout fits the box. Each try refills the same line list, so the result holds the
 * lines of the last scale tried, fitting or not.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Word {
    // A view into the caller's text, so a Word must not outlive it.
    std::string_view text;
    float width = 0;            // at the label's own size
    bool breaksBefore = false;  // an explicit line break comes before it
};

std::vector<Word> measuredWords(std::string_view text, float fontSize, bool bold,
                                const TextMeasure& measure) {
    std::vector<Word> words;
    bool pendingBreak = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\n') {
            // Breaks before the first word are dropped and a run of them counts once: "a\n\nb"
            // gives two lines with no blank one between.
            pendingBreak = pendingBreak || (c == '\n' && !words.empty());
            ++i;
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        const std::string_view word = text.substr(i, end - i);
        words.push_back({word, measure.width(word, fontSize, bold), pendingBreak});
        pendingBreak = false;
        i = end;
    }
    return words;
}

/// Greedy lines at `scale` of the measured widths; false when a word alone is too wide.
bool wrap(const std::vector<Word>& words, float space, float scale, float maxWidth,
          std::vector<std::string>& lines) {
    lines.clear();
    float lineWidth = 0;
    bool wordFits = true;
    for (const Word& w : words) {
        const float width = w.width * scale;
        // A word that is too wide still gets a line of its own; only the result turns false.
        wordFits = wordFits && width <= maxWidth;
        const bool startsLine =
            lines.empty() || w.breaksBefore || lineWidth + space * scale + width > maxWidth;
        if (startsLine) {
            lines.emplace_back(w.text);
            lineWidth = width;
        } else {
            lines.back().append(" ").append(w.text);
            lineWidth += space * scale + width;
        }
    }
    return wordFits;
}

}  // namespace

std::string TextLayout::joined() const {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

TextLayout layOutText(std::string_view text, Vec2 box, float fontSize, bool bold,
                      const TextMeasure& measure, float smallestScale) {
    const std::vector<Word> words = measuredWords(text, fontSize, bold, measure);
    const float space = measure.width(" ", fontSize, bold);
    const float lineHeight = measure.lineHeight(fontSize, bold);
    const float maxWidth = std::abs(box.x), maxHeight = std::abs(box.y);
    TextLayout layout;
    // Integer steps, so the smallest scale is always among those tried.
    const int steps = std::max(0, int(std::lround((1 - smallestScale) * 10)));
    for (int step = 0; step <= steps; ++step) {
        // The last step uses the smallest scale itself: 0.6 gives four steps, so 1, 0.9, 0.8, 0.7,
        // 0.6. A smallest scale above 1 leaves the single try at 1.
        const float scale = step == steps ? std::min(1.0f, smallestScale) : 1 - 0.1f * step;
        const bool wordsFit = wrap(words, space, scale, maxWidth, layout.lines);
        layout.fontSize = fontSize * scale;
        // The first line needs its em, each further one a line's height more.
        const float lines = float(std::max<std::size_t>(layout.lines.size(), 1));
        // Two lines at font size 48 and line height 60 need 108 at full size and 97.2 at 0.9, so a
        // box 100 high takes the second try if the widths fit too.
        layout.fits = wordsFit && ((lines - 1) * lineHeight + fontSize) * scale <= maxHeight;
        if (layout.fits) break;
    }
    return layout;
}

}  // namespace engine

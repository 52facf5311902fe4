#pragma once
// The coin counter as the player sees it: `label` counts up to the number that `source` (the
// wallet's own counter, kept hidden) shows, `delay` seconds late, so the figure rises as the
// flying coins arrive, and takes `seconds` to catch up with a gain. Spending shows at once.
// Display only: the wallet's count and its label stay as the wallet writes them. With
// `fromZero` the label starts at 0 and counts up to the figure the source holds when it comes
// into view (an end screen's tally).
#include <deque>
#include <utility>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace comforts {

class CountUpText : public engine::Component {
    ENGINE_COMPONENT(CountUpText)
  public:
    engine::Ref<engine::Text> source;
    engine::Ref<engine::Text> label;
    float delay = 0.7f;
    float seconds = 0.5f;
    bool fromZero = false;
    /// The number shown now.
    int shown = 0;

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    /// The number `label` is heading for: the source's value of `delay` seconds ago.
    int target();
    void show(int value);

    /// The source's values with the time each was first seen, oldest first.
    std::deque<std::pair<float, int>> seen_;
    /// Counted in fractions, so a small gain still takes `seconds`.
    float counting_ = 0;
};

}  // namespace comforts

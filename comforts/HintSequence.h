#pragma once
// The first battle's hints, once per install: while `watch` is shown, the bubbles of `steps`
// come up one after another, each for `stepSeconds` of game time; while a screen of
// `waitWhileShown` is up (the card pick, the pause, the wave banner) the bubble is hidden and
// the sequence holds where it is. The preference `key` is set when the first bubble appears, as the
// other first-run hints do: a player who quits with a hint up has seen the sequence.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace comforts {

class HintSequence : public engine::Component {
    ENGINE_COMPONENT(HintSequence)
  public:
    // --- designer values -----------------------------------------------------------------
    std::string key;
    engine::ObjectRef watch;
    std::vector<engine::ObjectRef> waitWhileShown;
    /// The bubbles, in the order shown; each starts hidden.
    std::vector<engine::ObjectRef> steps;
    float stepSeconds = 4;

    void reflect(engine::FieldVisitor& f) override;
    void onFrame() override;

  private:
    bool waiting() const;
    void show(std::size_t step);
    int step_ = -1;  // the bubble up now; -1 before the sequence, steps.size() after it
    float shownFor_ = 0;
};

}  // namespace comforts

#pragma once
// The card-pick panel's display: while the panel is active the battle is frozen and three of
// the n candidate cards are shown, chosen at random without repeats. The variants
// Display2Cards (4 candidates), Display3Cards (6) and DisplayCards (8) differ only in n;
// n is fixed by the variant, never taken from the length of `cards`.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace progression {

class CardDisplay : public engine::Component {
  public:
    /// The candidate card objects (designer); each carries a CardManager.
    std::vector<engine::ObjectRef> cards;

    void reflect(engine::FieldVisitor& f) override;

    /// Time scale 0, then activates three distinct candidates drawn at random; each card's
    /// activation (its offer) runs before the next card is activated.
    void onActivate() override;
    /// Hides every candidate, first to last, then lets time run again (time scale 1).
    void onDeactivate() override;

    /// Fisher-Yates in place: position i takes the entry at a random r in [i, count).
    void Shuffle(std::vector<int>& list);

  protected:
    explicit CardDisplay(int candidates)
        : cards(static_cast<std::size_t>(candidates)), candidates_(candidates) {}

  private:
    static constexpr int kShown = 3;
    int candidates_;
};

}  // namespace progression

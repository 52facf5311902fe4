#pragma once
// The card-pick display with 8 candidate cards (`cards` starts with 8 empty entries).
#include "progression/CardDisplay.h"

namespace progression {

class DisplayCards final : public CardDisplay {
    ENGINE_COMPONENT(DisplayCards)
  public:
    DisplayCards() : CardDisplay(8) {}
};

}  // namespace progression

#pragma once
// The card-pick display with 6 candidate cards (`cards` starts with 6 empty entries).
#include "progression/CardDisplay.h"

namespace progression {

class Display3Cards final : public CardDisplay {
    ENGINE_COMPONENT(Display3Cards)
  public:
    Display3Cards() : CardDisplay(6) {}
};

}  // namespace progression

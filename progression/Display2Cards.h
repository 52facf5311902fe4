#pragma once
// The card-pick display with 4 candidate cards (`cards` starts with 4 empty entries).
#include "progression/CardDisplay.h"

namespace progression {

class Display2Cards final : public CardDisplay {
    ENGINE_COMPONENT(Display2Cards)
  public:
    Display2Cards() : CardDisplay(4) {}
};

}  // namespace progression

#pragma once
// Removes a short-lived effect object 2 seconds of game time after its first frame.
#include "engine/Component.h"

namespace battle {

class ClearVFX : public engine::Component {
    ENGINE_COMPONENT(ClearVFX)
  public:
    void onFirstFrame() override;
};

}  // namespace battle

#pragma once
// The wheel's clicks: every frame in which another segment comes under the marker, it posts
// WheelTicked (the front end clicks), so a spin slows down audibly. It only watches
// the disc: the spin and its result are the wheel's own (WheelOfFortune).
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace comforts {

class WheelTicks : public engine::Component {
    ENGINE_COMPONENT(WheelTicks)
  public:
    /// The turning disc (designer).
    engine::ObjectRef disc;
    int anglePerItem = 45;
    int totalItems = 8;

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    int segmentNow() const;
    int segment_ = 0;
};

}  // namespace comforts

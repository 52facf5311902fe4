#pragma once
// The coin effect: cloned by a dying enemy at its position, it flies to the coin counter
// ("Canvas/Target") over 0.7 s and removes itself. Display only; the coins were paid at the kill.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace meta {

class Coin : public engine::Component {
    ENGINE_COMPONENT(Coin)
  public:
    /// World point the coin flies to, computed on the first frame.
    engine::Vec3 targetPosition;

    void reflect(engine::FieldVisitor& f) override { f.field("targetPosition", targetPosition); }

    /// Finds "Canvas/Target" (stops here when it is missing, leaving the coin in place) and
    /// starts the flight: ease-in-out quadratic on game time, so it halts at time scale 0.
    void onFirstFrame() override;
    /// The flight's completion: destroys the coin's object.
    void OnComplete();
};

}  // namespace meta

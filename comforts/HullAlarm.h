#pragma once
// Tells the player that the ship was hit: on every hit of the base (battle::BaseHit) the red
// glow at the screen's edges (`edges`, an object with a FadeAway that hides it again) is shown
// anew and this object (the hull label) shakes sideways for `shakeSeconds`. It hears the hit
// and acts on its next frame, moving only its own label and the glow, so nothing of the battle
// depends on it; the shake plays at the scene's effect strength (smaller with reduced flashes),
// and so does the glow.
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace comforts {

class HullAlarm : public engine::Component {
    ENGINE_COMPONENT(HullAlarm)
  public:
    engine::ObjectRef edges;
    float shakeSeconds = 0.35f;
    /// Widest swing of the shake, in the parent's units (reference pixels on the canvas).
    float shakeSize = 14;
    /// Seconds left of the shake.
    float shakeLeft = 0;

    void reflect(engine::FieldVisitor& f) override;
    void onCreate() override;
    void onFrame() override;

  private:
    void raise();
    void shake();

    engine::Vec3 rest_;
    /// The base was hit since the last frame.
    bool hit_ = false;
    engine::EventBus::Subscription hits_;
};

}  // namespace comforts

#pragma once
// Spins a decoration about z without end: one full turn every `rotationSpeed` seconds of game
// time (it halts while the time scale is 0).
#include "engine/Component.h"
#include "engine/Reflect.h"

namespace battle {

class RotateObject : public engine::Component {
    ENGINE_COMPONENT(RotateObject)
  public:
    /// Seconds per full turn: a period, not a rate (designer).
    float rotationSpeed = 1;

    void reflect(engine::FieldVisitor& f) override { f.field("rotationSpeed", rotationSpeed); }
    void onFirstFrame() override;
};

}  // namespace battle

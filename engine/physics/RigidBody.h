#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

/// Makes its object's colliders a moving body. The velocity is in world units per second;
/// the object's transform follows the body after each physics step, and a transform moved by
/// game code is carried into the body before the next step.
class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody)
  public:
    const Vec2& velocity() const { return velocity_; }
    /// Tells the physics world, as the transform setters do: a step reads every moving body's
    /// velocity from its own record of the body, not from the behaviour.
    void setVelocity(Vec2 velocity);
    void reflect(FieldVisitor& f) override { f.field("velocity", velocity_); }

  private:
    friend class PhysicsWorld;  // the step's own result, written back
    Vec2 velocity_;
};

}  // namespace engine

/*
 * Stores a body's velocity and, while attached, reports it to the scene's physics world.
 */
#include "engine/physics/RigidBody.h"

#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (attached()) scene().physics().velocitySet(*this);
}

}  // namespace engine

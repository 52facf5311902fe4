/*
 * Finds the scene and world through the owning object, so these calls need an attached component;
 * the world adopts and stops its routines.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

Scene& Component::scene() const {
    return object_->scene();
}

World& Component::world() const {
    return object_->scene().world();
}

void Component::startRoutine(Routine routine) {
    world().adoptRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    world().stopRoutines(*this);
}

}  // namespace engine

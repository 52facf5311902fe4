/*
 * Colliders join the scene's physics world while active; their setters store a value and mark the
 * object's body as changed, leaving the physics world to catch up later. BoxCollider::bounds()
 * does not wait for that and works from the current transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::onActivate() {
    scene().physics().add(*this);
}

void Collider::onDeactivate() {
    scene().physics().remove(*this);
}

void Collider::changed() const {
    // Without an object there is no body to mark, but the value is stored all the same.
    if (attached()) object().bodyChanged();
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    changed();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    changed();
}

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    changed();
}

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    changed();
}

Aabb BoxCollider::bounds() const {
    const GameObject& o = object();
    Vec3 position = o.position();
    Quat rotation = o.rotation();
    Vec3 scale = o.lossyScale();
    Vec2 half{size_.x / 2, size_.y / 2};
    Aabb box{{position.x, position.y}, {position.x, position.y}};
    bool first = true;
    // Each corner is scaled, turned and then enclosed: a 2 x 2 box turned by 45 degrees gives
    // bounds about 2.83 wide.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            Vec3 local{(offset().x + sx * half.x) * scale.x, (offset().y + sy * half.y) * scale.y,
                       0};
            Vec2 corner = (position + rotation.rotate(local)).xy();
            if (first) {
                box = {corner, corner};
                first = false;
            }
            box.min = {std::min(box.min.x, corner.x), std::min(box.min.y, corner.y)};
            box.max = {std::max(box.max.x, corner.x), std::max(box.max.y, corner.y)};
        }
    }
    return box;
}

}  // namespace engine

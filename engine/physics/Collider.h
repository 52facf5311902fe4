#pragma once
// Colliders on the object's layer. Enabled and trigger flags may change at any time; the
// physics world picks the change up before its next step. An object with a RigidBody gets a
// dynamic body (zero gravity, never sleeps); one without gets a static body. Several colliders
// on one object share its body. Shapes follow the object's world scale (a circle takes the
// larger axis) and the collider's offset turns with the object. The filter layer is the
// object's `layer`; one outside 0..15 counts as layer 0.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
  public:
    /// Lets handles and look-ups name "any collider" (Ref<Collider>, require<Collider>()).
    static constexpr const char* kTypeName = "Collider";
    bool isTrigger = false;
    Vec2 offset;

    void onActivate() override;
    void onDeactivate() override;

    /// Physics-world bookkeeping; not for game code.
    struct BodySlot {
        void* body = nullptr;
        void* fixture = nullptr;
        bool appliedEnabled = false;
        bool appliedTrigger = false;
        Vec2 appliedPosition;
        float appliedAngle = 0;
        friend bool operator==(const BodySlot&, const BodySlot&) = default;
    } slot;

  protected:
    void reflectCollider(FieldVisitor& f) {
        f.field("enabled", enabled_);
        f.field("isTrigger", isTrigger);
        f.field("offset", offset);
    }
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    Vec2 size{1, 1};
    /// World axis-aligned box of the (possibly rotated and scaled) box, computed from the
    /// object's transform now (exact, no physics skin; also works on templates).
    Aabb bounds() const;
    void reflect(FieldVisitor& f) override {
        reflectCollider(f);
        f.field("size", size);
    }
};

class CircleCollider : public Collider {
    ENGINE_COMPONENT(CircleCollider)
  public:
    float radius = 0.5f;
    void reflect(FieldVisitor& f) override {
        reflectCollider(f);
        f.field("radius", radius);
    }
};

}  // namespace engine

#pragma once
// Colliders on the object's layer. Enabled and trigger flags, offset and shape may change at
// any time through their setters, which tell the physics world; it picks the change up before
// its next step or query. An object with a RigidBody gets a dynamic body (zero gravity, never
// sleeps); one without gets a static body. Several colliders on one object share its body.
// Shapes follow the object's world scale (a circle takes the larger axis) and the collider's
// offset turns with the object. The filter layer is the object's `layer`; one outside 0..15
// counts as layer 0.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class Collider : public Component {
  public:
    /// Lets handles and look-ups name "any collider" (Ref<Collider>, require<Collider>()).
    static constexpr const char* kTypeName = "Collider";

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// The shape's centre in the object's own space (scaled and turned with it).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    void onActivate() override;
    void onDeactivate() override;

  protected:
    void reflectCollider(FieldVisitor& f) {
        f.field("enabled", enabled_);
        f.field("isTrigger", isTrigger_);
        f.field("offset", offset_);
    }
    /// Tells the physics world that this collider's fixture may no longer match it.
    void changed() const;
    void enabledChanged() override { changed(); }

  private:
    bool isTrigger_ = false;
    Vec2 offset_;
};

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
  public:
    /// Width and height in the object's own space.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    /// World axis-aligned box of the (possibly rotated and scaled) box, computed from the
    /// object's transform now (exact, no physics skin; also works on templates).
    Aabb bounds() const;
    void reflect(FieldVisitor& f) override {
        reflectCollider(f);
        f.field("size", size_);
    }

  private:
    Vec2 size_{1, 1};
};

class CircleCollider : public Collider {
    ENGINE_COMPONENT(CircleCollider)
  public:
    /// In the object's own space; the larger axis of the world scale applies.
    float radius() const { return radius_; }
    void setRadius(float radius);
    void reflect(FieldVisitor& f) override {
        reflectCollider(f);
        f.field("radius", radius_);
    }

  private:
    float radius_ = 0.5f;
};

}  // namespace engine

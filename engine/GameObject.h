#pragma once
// A scene object: name, tag, layer, active flag, parent and children, transform, behaviours.
// Objects are created and destroyed only through their Scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Errors.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/SlotPool.h"

namespace engine {

class Scene;
struct PhysicsBody;

/// Aligned so that what every frame reads of a walking object (its activity, place, parent,
/// scene and body) shares one cache line: ten thousand objects are walked each frame.
class alignas(64) GameObject {
    ENGINE_SLOT_POOLED(GameObject)
    // Declared first, so that they fill the object's first line.
    Scene* scene_;
    GameObject* parent_ = nullptr;
    PhysicsBody* body_ = nullptr;  // the physics world's record of this object's body, if any
    Vec3 localPosition_;
    // Bodies of the objects under this one: a move of an object with none below it tells the
    // physics world of its own body only, without a walk of its children.
    mutable int bodiesBelow_ = 0;
    Quat localRotation_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool template_ = false;
    bool destroyRequested_ = false;
    bool dead_ = false;  // being destroyed or discarded: never active again

  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string tag;
    /// The physics layer of the object's colliders (see Collider).
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// "Parent/Child/Grandchild" from the scene root (or the template root).
    std::string path() const;
    Scene& scene() const { return *scene_; }
    ObjectRef ref() const { return ObjectRef(life_); }

    // --- activity -------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    /// Active and every parent active, and part of the scene (not a template).
    bool activeInScene() const { return activeInScene_; }
    /// Runs the activation / deactivation moments of this object and its children at once.
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    /// Destruction requested (it takes effect later) or done.
    bool destroyRequested() const { return destroyRequested_; }

    // --- hierarchy ------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// A child by name, or by a relative path "A/B"; nullptr when none. Finds inactive ones too.
    GameObject* child(std::string_view relativePath) const;
    /// Moves the object under `parent` (nullptr: a scene root), keeping its world placement
    /// when `keepWorld`. Activation moments follow the new parent's state. Both must belong to
    /// the same scene and be scene objects (not templates); a parent inside the object's own
    /// subtree is refused with EngineError.
    void setParent(GameObject* parent, bool keepWorld = true);

    // --- transform ------------------------------------------------------------------------
    // Local values are relative to the parent; world values go through every parent. Every
    // change goes through a setter, which tells the physics world about this object's body
    // and those of its children, so that it carries in only what changed.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(Quat local);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(Vec3 local);

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    /// World scale as the product of the local scales (rotation is ignored, as in 2D).
    Vec3 lossyScale() const;
    /// World-space direction of the local +y axis.
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    /// Moves by `d` given in this object's own axes.
    void translateLocal(Vec3 d) { setPosition(position() + rotation().rotate(d)); }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::fromEuler(deg)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    /// A point given in this object's own space, in world space (parents included).
    Vec3 transformPoint(Vec3 local) const;
    /// The inverse of transformPoint (a zero scale axis maps to 0).
    Vec3 inverseTransformPoint(Vec3 world) const;

    // --- picture --------------------------------------------------------------------------
    /// Added to the local scale in the drawn picture only, never in the transform: a softened
    /// effect shows less than it plays, so colliders and the rules keep the full scale. Zero
    /// unless such an effect is running; changing it tells the physics world nothing.
    const Vec3& drawnScaleOffset() const { return drawnScaleOffset_; }
    void setDrawnScaleOffset(Vec3 offset) { drawnScaleOffset_ = offset; }
    /// position() and lossyScale() as the picture shows them: with every drawn scale offset
    /// on the way from the root.
    Vec3 drawnPosition() const;
    Vec3 drawnLossyScale() const;

    // --- behaviours -----------------------------------------------------------------------
    /// Adds a behaviour; on an object already active in a running scene its onCreate and
    /// onActivate run at once.
    template <class T>
    T& add() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> c);

    /// The first behaviour of type T (or derived from it), or nullptr.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// As get(), but a missing behaviour throws MissingReference.
    template <class T>
    T& require() const {
        if (auto* t = get<T>()) return *t;
        throw MissingReference(std::string("no ") + T::kTypeName + " on " + path());
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Collider;
    friend class PhysicsWorld;
    void refreshActiveInScene(bool parentActive);
    /// Tells the physics world that this object's own body (not its children's) may no longer
    /// match the object: its layer or colliders changed, or (`behavioursAdded`) it gained a
    /// behaviour, perhaps a RigidBody.
    void bodyChanged(bool behavioursAdded = false) const;
    /// bodyChanged() for this object and everything under it: their world placement moved.
    /// `positionOnly`: only their world positions moved (rotations, scales and all else stand),
    /// which the physics world carries in by the position alone.
    void placementChanged(bool positionOnly = false) const;
    /// Adds `delta` to the count of bodies below every object above this one.
    void countBodiesAbove(int delta) const;
    Vec3 drawnLocalScale() const { return localScale_ + drawnScaleOffset_; }
    Vec3 drawnTransformPoint(Vec3 local) const;

    std::string name_;
    std::shared_ptr<ObjectLife> life_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localScale_{1, 1, 1};
    Vec3 drawnScaleOffset_;
    int layer_ = 0;
};

}  // namespace engine

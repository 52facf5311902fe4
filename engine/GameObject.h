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

namespace engine {

class Scene;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string tag;
    int layer = 0;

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
    // Local values are relative to the parent; world values go through every parent.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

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
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    /// A point given in this object's own space, in world space (parents included).
    Vec3 transformPoint(Vec3 local) const;
    /// The inverse of transformPoint (a zero scale axis maps to 0).
    Vec3 inverseTransformPoint(Vec3 world) const;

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
    void refreshActiveInScene(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::shared_ptr<ObjectLife> life_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool template_ = false;
    bool destroyRequested_ = false;
    bool dead_ = false;  // being destroyed or discarded: never active again
};

}  // namespace engine

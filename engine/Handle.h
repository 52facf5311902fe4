#pragma once
// Handles to scene objects and behaviours. A handle counts as empty once its object's
// destruction has taken effect (or its scene was discarded); reading an empty handle throws
// MissingReference, which the failure convention turns into one warning line.
#include <memory>
#include <string>

#include "engine/Errors.h"

namespace engine {

class GameObject;
class Component;

/// Shared between an object and every handle to it; the object clears `alive` when it goes.
struct ObjectLife {
    GameObject* object = nullptr;
    bool alive = true;
};

class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(std::shared_ptr<ObjectLife> life) : life_(std::move(life)) {}

    bool valid() const { return life_ && life_->alive; }
    explicit operator bool() const { return valid(); }
    /// Throws MissingReference when empty.
    GameObject& get() const;
    GameObject* operator->() const { return &get(); }
    GameObject* tryGet() const { return valid() ? life_->object : nullptr; }
    void reset() { life_.reset(); }
    /// Same object (two empty handles are equal).
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.tryGet() == b.tryGet();
    }

  private:
    std::shared_ptr<ObjectLife> life_;
};

/// Type-erased part of a behaviour handle, used by reflection (loading, dumping, cloning).
class ComponentRefBase {
  public:
    virtual ~ComponentRefBase() = default;
    bool valid() const { return owner_.valid() && component_ != nullptr; }
    explicit operator bool() const { return valid(); }
    Component* tryGetBase() const { return valid() ? component_ : nullptr; }
    const ObjectRef& owner() const { return owner_; }
    void reset() {
        owner_.reset();
        component_ = nullptr;
    }
    /// Points the handle at `c` (or clears it for nullptr); false when `c` has the wrong type.
    bool assign(Component* c);
    /// Whether `c` is of the handle's type.
    virtual bool accepts(const Component& c) const = 0;
    /// The behaviour type the handle expects, for error messages.
    virtual const char* expectedType() const = 0;

  protected:
    ObjectRef owner_;
    Component* component_ = nullptr;
};

template <class T>
class Ref : public ComponentRefBase {
  public:
    Ref() = default;
    Ref(T* c) { assign(c); }   // NOLINT: implicit from a pointer on purpose
    Ref(T& c) { assign(&c); }  // NOLINT
    Ref(const Ref& o) : ComponentRefBase(o) {}
    Ref& operator=(const Ref& o) {
        ComponentRefBase::operator=(o);
        return *this;
    }

    T& get() const {
        if (!valid()) throw MissingReference(std::string("empty ") + T::kTypeName + " reference");
        return *static_cast<T*>(component_);
    }
    T* operator->() const { return &get(); }
    T* tryGet() const { return static_cast<T*>(tryGetBase()); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.tryGet() == b.tryGet(); }

    bool accepts(const Component& c) const override {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    const char* expectedType() const override { return T::kTypeName; }
};

}  // namespace engine

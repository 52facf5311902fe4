#pragma once
// The behaviour base. Every game concept and every engine component (colliders, sprites,
// widgets) derives from Component and lists its fields in reflect().
//
// Moments, called by the engine on the main thread (engine/README.md has the frame order):
//   onCreate        once, when the object first becomes active in the scene (at load for
//                   objects that start active, at cloning for active clones)
//   onActivate      after onCreate, and whenever the object becomes active in the scene again
//   onDeactivate    whenever it stops being active in the scene (also when destroyed or when
//                   the scene is discarded while it was active)
//   onFirstFrame    once, before the behaviour's first frame tick or physics tick
//   onFrame         every frame while active (also at time scale 0)
//   onPhysicsTick   every fixed 0.02 s of game time while active
//   onContactBegin  after a physics step, for each new contact involving a trigger
//   onPointerDown / onPointerUp   pointer pressed on / released from this object's collider
//   onDestroy       when the object's destruction takes effect
// An EngineError escaping a moment stops that moment only: one warning line, then carry on.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class FieldVisitor;
class GameObject;
class Scene;
class World;

class Component {
  public:
    virtual ~Component() = default;

    virtual const char* typeName() const = 0;
    /// A new behaviour of the same type holding its start values (used by cloning).
    virtual std::unique_ptr<Component> createEmpty() const = 0;
    /// Lists the fields once, in declaration order.
    virtual void reflect(FieldVisitor&) {}

    virtual void onCreate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsTick() {}
    virtual void onContactBegin(Collider& other) { (void)other; }
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onDestroy() {}

    GameObject& object() const { return *object_; }
    Scene& scene() const;
    World& world() const;

    /// The enabled flag of renderers and colliders; behaviours ignore it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    /// Hands a started routine to the scheduler; it belongs to this behaviour from now on.
    /// A routine that failed or finished during its first step is dropped here.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool started() const { return started_; }
    /// Whether the behaviour sits on an object (a free-standing one has no world).
    bool attached() const { return object_ != nullptr; }

  protected:
    bool enabled_ = true;

  private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    GameObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool activated_ = false;          // onActivate ran and onDeactivate has not yet
    std::ptrdiff_t sceneIndex_ = -1;  // slot in Scene::behaviours(), -1 when not listed
};

}  // namespace engine

/// Inside a class derived from engine::Component: its type name (as written in scene files)
/// and its factory.
#define ENGINE_COMPONENT(Type)                                        \
  public:                                                             \
    static constexpr const char* kTypeName = #Type;                   \
    const char* typeName() const override {                           \
        return kTypeName;                                             \
    }                                                                 \
    std::unique_ptr<engine::Component> createEmpty() const override { \
        return std::make_unique<Type>();                              \
    }                                                                 \
                                                                      \
  private:

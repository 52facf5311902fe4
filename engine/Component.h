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
#include <cstdint>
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
    void setEnabled(bool on) {
        if (on == enabled_) return;
        enabled_ = on;
        enabledChanged();
    }

    /// Hands a started routine to the scheduler; it belongs to this behaviour from now on.
    /// A routine that failed or finished during its first step is dropped here.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool started() const { return started_; }
    /// Whether the behaviour sits on an object (a free-standing one has no world).
    bool attached() const { return object_ != nullptr; }

    /// The repeating moments a type defines itself, so that the frame walks only the
    /// behaviours that have the moment it calls. ENGINE_COMPONENT fills it in from the class;
    /// a type declared without it counts as defining both.
    static constexpr unsigned kFrameMoment = 1u << 0;
    static constexpr unsigned kPhysicsTickMoment = 1u << 1;
    virtual unsigned repeatingMoments() const { return kFrameMoment | kPhysicsTickMoment; }

  protected:
    /// After setEnabled changed the flag (a collider tells the physics world).
    virtual void enabledChanged() {}

    bool enabled_ = true;

    /// Whether a moment named through the final type (`&Type::onFrame`) is declared below
    /// Component: an inherited empty moment keeps the base class's member pointer type.
    template <class Declaring>
    static constexpr bool declaresMoment(void (Declaring::*)()) {
        return true;
    }
    static constexpr bool declaresMoment(void (Component::*)()) { return false; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    GameObject* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool activated_ = false;  // onActivate ran and onDeactivate has not yet
    // The scene's registration number, 0 when not listed: the scene's lists are in this order
    // and find an entry by it.
    std::uint64_t sceneSerial_ = 0;
    unsigned sceneLists_ = 0;  // which of the scene's walked lists hold this behaviour
};

}  // namespace engine

/// Inside a class derived from engine::Component: its type name (as written in scene files),
/// its factory and the repeating moments it defines.
#define ENGINE_COMPONENT(Type)                                          \
  public:                                                               \
    static constexpr const char* kTypeName = #Type;                     \
    const char* typeName() const override {                             \
        return kTypeName;                                               \
    }                                                                   \
    std::unique_ptr<engine::Component> createEmpty() const override {   \
        return std::make_unique<Type>();                                \
    }                                                                   \
    unsigned repeatingMoments() const override {                        \
        return (engine::Component::declaresMoment(&Type::onFrame)       \
                    ? engine::Component::kFrameMoment                   \
                    : 0u) |                                             \
               (engine::Component::declaresMoment(&Type::onPhysicsTick) \
                    ? engine::Component::kPhysicsTickMoment             \
                    : 0u);                                              \
    }                                                                   \
                                                                        \
  private:

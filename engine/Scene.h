#pragma once
// The loaded scene: its objects, its templates, its physics world and its tweens.
// A scene reload discards the whole Scene and builds a new one; the World survives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class PhysicsWorld;
class Tweens;
class World;

class Scene {
  public:
    Scene(World& world, std::string name);
    ~Scene();  // runs onDeactivate of every active behaviour, then discards everything

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    PhysicsWorld& physics() const { return *physics_; }
    Tweens& tweens() const { return *tweens_; }

    // --- building -------------------------------------------------------------------------
    /// A new object in the scene (under `parent` when given). Before start() no moments run.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    /// A new template root: a named object that is not in the scene until cloned.
    GameObject& createTemplate(std::string name);
    /// A child of a template (or of a template's child).
    GameObject& createTemplateChild(GameObject& parent, std::string name);
    /// Runs the creation and activation moments of every active object (load order);
    /// first frames follow in the next frame.
    void start();
    bool started() const { return started_; }
    /// Fills this scene, which must hold nothing yet, with a copy of `built`, a scene built and
    /// never started: its layers, templates and objects with every reflected field and enabled
    /// flag, references pointing at the copy's own parts. The result is what building `built`'s
    /// files again would make, at the cost of a clone.
    void copyFrom(const Scene& built);

    // --- look-ups (active objects only) ---------------------------------------------------
    /// By name, or by a path "Canvas/Target" from a root; nullptr when none is active.
    GameObject* find(std::string_view nameOrPath) const;
    /// As find(), but throws MissingReference when nothing is found.
    GameObject& require(std::string_view nameOrPath) const;
    GameObject* findTemplate(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }

    // --- cloning --------------------------------------------------------------------------
    /// Clones `source` (a template or a scene object) with its children and behaviours, as
    /// a root object at a world position and rotation. References inside the cloned tree
    /// point at the clone's own parts (same object, same component index); references
    /// elsewhere are copied as they are. Every reflected field and the enabled flag are
    /// copied; other state starts fresh. The clone is named source name + "(Clone)"; its
    /// children keep their names. Its onCreate and onActivate run inside this call, after the
    /// whole tree is built, so the caller can still set fields before its first frame.
    GameObject& clone(const GameObject& source, Vec3 position, Quat rotation);
    /// Clones under `parent`, keeping the source's local placement.
    GameObject& clone(const GameObject& source, GameObject& parent);
    /// Clones under `parent` at a world position and rotation.
    GameObject& clone(const GameObject& source, Vec3 position, Quat rotation, GameObject& parent);

    // --- destruction ----------------------------------------------------------------------
    /// Takes effect after the current step (physics step or frame), or `delay` seconds of
    /// game time later. Until then the object can still be found and its handles are valid.
    void destroy(GameObject& object, float delay = 0);
    /// Carries out the destructions that are due. Called by the World.
    void processDestructions();

    /// Every behaviour of the scene's objects in load/creation order (templates excluded).
    /// Entries of destroyed behaviours are nullptr until compacted, at the end of a frame that
    /// finds them an eighth of the list or more.
    const std::vector<Component*>& behaviours() const { return behaviours_.items(); }
    /// The entries of behaviours() that are not nullptr.
    std::size_t behaviourCount() const { return behaviours_.live(); }
    /// The behaviours of type T or derived from it, as behaviours() would list them (nullptr
    /// entries included). The list is made on the first ask and kept up to date as behaviours
    /// come and go, so a look-up by type costs one step per behaviour of that type instead of
    /// a cast of every behaviour.
    template <class T>
    const std::vector<Component*>& behavioursOf() const {
        return typedList(typeSlot<T>(),
                         [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; })
            .items();
    }

  private:
    friend class GameObject;
    friend class World;
    using TypeTest = bool (*)(const Component&);
    /// A number per behaviour type asked for by behavioursOf(), the same in every scene.
    static std::size_t nextTypeSlot();
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }
    struct PendingDestroy {
        ObjectRef object;
        double dueTime;
    };
    struct CloneMap;

    /// Behaviours in registration order, each kept with its registration number: an entry is
    /// found by binary search and nulled at once, and the nulls are squeezed out later without
    /// touching the behaviours themselves.
    class OrderedList {
      public:
        void add(Component& c, std::uint64_t serial);
        /// As add(), for a behaviour registered earlier than the last entry: its place by
        /// `serial`, entries after it moving up one.
        void insert(Component& c, std::uint64_t serial);
        /// The index of the first entry registered after `serial`.
        std::size_t indexAfter(std::uint64_t serial) const;
        std::uint64_t serialAt(std::size_t i) const { return serials_[i]; }
        /// Nulls the entry registered as `serial`, if the list holds it.
        void remove(std::uint64_t serial);
        void clearAt(std::size_t i);
        void compact();
        /// compact() once the nulls are at least an eighth of the entries.
        void compactWhenSparse();
        std::size_t size() const { return items_.size(); }
        std::size_t live() const { return items_.size() - nulls_; }
        Component* operator[](std::size_t i) const { return items_[i]; }
        const std::vector<Component*>& items() const { return items_; }

      private:
        std::vector<Component*> items_;
        std::vector<std::uint64_t> serials_;
        bool hasNulls_ = false;
        std::size_t firstNull_ = 0;  // while hasNulls_: entries before it are all there
        std::size_t nulls_ = 0;
    };
    /// Whether behaviours are of a type (a cast), asked once per behaviour class (its number
    /// from Scene::classOf): the answer is the same for every behaviour of a class.
    class TypeVerdicts {
      public:
        explicit TypeVerdicts(TypeTest isOfType) : isOfType_(isOfType) {}
        bool of(const Component& c, std::size_t classNumber);

      private:
        TypeTest isOfType_;
        std::vector<signed char> known_;  // by class number: -1 not asked yet
    };
    // Which of the walked lists below hold a behaviour (Component::sceneLists_).
    static constexpr unsigned kAwaitingFirstFrame = 1u << 0;
    static constexpr unsigned kFrameTicked = 1u << 1;
    static constexpr unsigned kPhysicsTicked = 1u << 2;
    static constexpr unsigned kEffect = 1u << 3;
    static constexpr unsigned kCamera = 1u << 4;

    struct TypedList {
        explicit TypedList(TypeTest isOfType) : isOfType(isOfType) {}
        TypeVerdicts isOfType;
        OrderedList list;
    };
    const OrderedList& typedList(std::size_t slot, TypeTest isOfType) const;

    /// A small number for the behaviour's class, the same for every behaviour of it.
    std::size_t classOf(const Component& c) const;
    void registerTree(GameObject& root);
    void registerComponent(Component& c);
    /// A behaviour just created joins the behaviours waiting for their first frame.
    void awaitFirstFrame(Component& c);
    void unregisterComponent(Component& c);
    /// Called by the World when a behaviour had its first frame: it leaves the waiting list.
    void markStarted(std::size_t awaitingIndex);
    /// Brings the moments of `root`'s subtree in line with its active-in-scene state:
    /// onDeactivate where it stopped, then onCreate and onActivate (in two passes, depth-first)
    /// where it became active. Does nothing before start().
    void runCreateAndActivate(GameObject& root);
    void runMoments(const std::vector<GameObject*>& objects);
    void destroyNow(GameObject& object);
    void compact();
    GameObject& attach(std::unique_ptr<GameObject> object, GameObject* parent);
    /// The copy of `source`'s tree under `parent`, its objects templates when `asTemplate`;
    /// its fields are copied afterwards by copyFields().
    std::unique_ptr<GameObject> cloneTree(const GameObject& source, GameObject* parent,
                                          CloneMap& map, bool asTemplate);
    static void copyFields(CloneMap& map);
    GameObject& cloneImpl(const GameObject& source, GameObject* parent, const Vec3* position,
                          const Quat* rotation);
    /// The discard: onDeactivate of every active behaviour, routines stopped, no new moments.
    void deactivateAll();

    World* world_;
    std::string name_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Tweens> tweens_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    // The frame's phases walk only the lists that concern them, each in registration order
    // (a sublist of behaviours_), so a behaviour without the moment costs nothing.
    OrderedList behaviours_;
    // Created (so active, or active once) and not started yet. Active in a running scene
    // means created, so the first frames miss nothing by leaving out the never active.
    OrderedList awaitingFirstFrame_;
    OrderedList frameTicked_;    // types that define onFrame
    OrderedList physicsTicked_;  // types that define onPhysicsTick
    OrderedList effects_;        // particle effects, simulated every frame
    OrderedList cameras_;
    TypeVerdicts isEffect_;
    TypeVerdicts isCamera_;
    mutable std::unordered_map<const std::type_info*, std::size_t> classNumbers_;
    // By type slot, filled on demand by behavioursOf(), then kept like the lists above. Each
    // list stays where it is while others are added: a caller may be walking it.
    mutable std::vector<std::unique_ptr<TypedList>> typedLists_;
    std::uint64_t nextSerial_ = 1;
    std::vector<PendingDestroy> pendingDestroy_;
    bool started_ = false;
    bool discarding_ = false;  // deactivateAll() ran: no creation or activation moments
};

}  // namespace engine

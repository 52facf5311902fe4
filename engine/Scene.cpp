/*
 * Holds a tree of game objects and carries it from building through start, cloning and
 * destruction. New behaviours get a rising serial and enter the lists that are walked later, which
 * stay sorted by that serial. Changes of activity are first written as flags on the objects;
 * runMoments then compares the flags with what each behaviour has been told and calls what is due.
 * Cloning copies the structure first and the reflected fields second, so that references inside
 * the source can be turned to the copy. Destruction is queued and carried out in
 * processDestructions, and the gaps it leaves in the lists are closed by compact.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <variant>

#include "engine/Camera.h"
#include "engine/Reflect.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleEffect.h"

namespace engine {
namespace {

// Destructions and waits compare game times that are sums of float frame lengths.
constexpr double kTimeEpsilon = 1e-5;

// Depth-first, each parent before its children. Registration and moments both use this order. It
// appends to `out`, so several roots can be gathered into one list.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (auto& c : root.children())
        collectSubtree(*c, out);
}

// The result is a snapshot: objects added while a caller walks it are not in it, which is why
// destroyNow asks for a second one after its callbacks.
std::vector<GameObject*> subtreeOf(GameObject& root) {
    std::vector<GameObject*> out;
    collectSubtree(root, out);
    return out;
}

// "a/b/c" gives {"a", "b/c"}; a path without a slash gives itself and an empty rest. Both parts
// are views into the caller's text and must not outlive it.
std::pair<std::string_view, std::string_view> splitFirst(std::string_view path) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Backtracks over siblings that share a name: for "a/b" with two active children "a", of which the
// first has no "b", the search goes on into the second.
GameObject* findActiveByPath(GameObject& at, std::string_view rest) {
    if (rest.empty()) return &at;
    auto [head, tail] = splitFirst(rest);
    for (auto& c : at.children())
        if (c->activeInScene() && c->name() == head)
            if (GameObject* found = findActiveByPath(*c, tail)) return found;
    return nullptr;
}

// An inactive object hides its whole subtree. The order is depth-first, so a match deep under the
// first child wins over a shallower one under the second.
GameObject* findActiveByName(GameObject& at, std::string_view name) {
    if (!at.activeInScene()) return nullptr;
    if (at.name() == name) return &at;
    for (auto& c : at.children())
        if (GameObject* found = findActiveByName(*c, name)) return found;
    return nullptr;
}

// --- cloning: every reflected field is read from the source, then written to the copy -----

using FieldValue = std::variant<int, float, bool, std::string, Color, Vec2, Vec3, LayerMask,
                                ObjectRef, Component*, std::vector<int>, std::vector<float>,
                                std::vector<ObjectRef>, std::vector<Component*>>;

// Values are told apart by position alone, the field names being ignored. A reflect that lists its
// fields in another order for the copy than for the source would therefore mix them up.
class FieldReader final : public FieldVisitor {
  public:
    std::vector<FieldValue> values;

    void field(const char*, int& v) override { values.emplace_back(v); }
    void field(const char*, float& v) override { values.emplace_back(v); }
    void field(const char*, bool& v) override { values.emplace_back(v); }
    void field(const char*, std::string& v) override { values.emplace_back(v); }
    void field(const char*, Color& v) override { values.emplace_back(v); }
    void field(const char*, Vec2& v) override { values.emplace_back(v); }
    void field(const char*, Vec3& v) override { values.emplace_back(v); }
    void field(const char*, LayerMask& v) override { values.emplace_back(v); }
    void field(const char*, ObjectRef& v) override { values.emplace_back(v); }
    void field(const char*, ComponentRefBase& v) override { values.emplace_back(v.tryGetBase()); }
    void field(const char*, std::vector<int>& v) override { values.emplace_back(v); }
    void field(const char*, std::vector<float>& v) override { values.emplace_back(v); }
    void field(const char*, std::vector<ObjectRef>& v) override { values.emplace_back(v); }
    // The list is flattened to plain pointers because its element type is unknown here, and
    // because the adapter passed in may be a temporary that ends with the call.
    void field(const char*, RefListBase& v) override {
        std::vector<Component*> list;
        for (std::size_t i = 0; i < v.size(); ++i)
            list.push_back(v.at(i).tryGetBase());
        values.emplace_back(std::move(list));
    }
};

}  // namespace

/// What a clone made of what: filled while the tree is copied, then sorted once for the
/// look-ups of the field copy (a few of them per behaviour).
struct Scene::CloneMap {
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    std::vector<std::pair<Component*, Component*>> pairs;       // source, copy; depth-first
    std::vector<std::pair<Component*, Component*>> components;  // pairs, sorted by source

    // Must run after the whole tree is copied and before the first remap, because find searches by
    // halving. `pairs` itself keeps its depth-first order, which copyFields follows.
    void seal() {
        std::sort(objects.begin(), objects.end(), bySource);
        components = pairs;
        std::sort(components.begin(), components.end(), bySource);
    }
    // A reference that leads outside the copied tree is returned unchanged: a cloned enemy that
    // points at the player still points at the same player, while a reference to its own child
    // moves to the copied child.
    ObjectRef remap(const ObjectRef& ref) const {
        GameObject* copy = find(objects, ref.tryGet());
        return copy ? copy->ref() : ref;
    }
    Component* remap(Component* c) const {
        Component* copy = find(components, c);
        return copy ? copy : c;
    }

  private:
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise.
    static constexpr auto bySource = [](const auto& a, const auto& b) {
        return std::less<>()(a.first, b.first);
    };
    template <class List, class Key>
    static auto find(const List& list, Key* key) -> decltype(list.front().second) {
        // A null key finds nothing, so both remaps then hand back what they were given.
        if (!key) return nullptr;
        auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& entry, Key* k) {
            return std::less<>()(entry.first, k);
        });
        return it != list.end() && it->first == key ? it->second : nullptr;
    }
};

namespace {

/// Writes the values a FieldReader took from the source, pointing references that led into
/// the source tree at the copy's own parts.
class FieldWriter final : public FieldVisitor {
  public:
    // The values and the map are held by reference, so both must outlive the writer; copyFields
    // makes a fresh writer for each behaviour, starting again at the first value.
    template <class Map>
    FieldWriter(const std::vector<FieldValue>& values, const Map& map)
        : values_(values),
          remapObject_([&map](const ObjectRef& r) { return map.remap(r); }),
          remapComponent_([&map](Component* c) { return map.remap(c); }) {}

    void field(const char*, int& v) override { take(v); }
    void field(const char*, float& v) override { take(v); }
    void field(const char*, bool& v) override { take(v); }
    void field(const char*, std::string& v) override { take(v); }
    void field(const char*, Color& v) override { take(v); }
    void field(const char*, Vec2& v) override { take(v); }
    void field(const char*, Vec3& v) override { take(v); }
    void field(const char*, LayerMask& v) override { take(v); }
    void field(const char*, std::vector<int>& v) override { take(v); }
    void field(const char*, std::vector<float>& v) override { take(v); }
    // The source's reference is copied first and then redirected. When no fitting value was taken,
    // the field keeps what the empty copy had.
    void field(const char*, ObjectRef& v) override {
        if (take(v)) v = remapObject_(v);
    }
    void field(const char*, std::vector<ObjectRef>& v) override {
        if (take(v))
            for (auto& r : v)
                r = remapObject_(r);
    }
    void field(const char*, ComponentRefBase& v) override {
        if (const FieldValue* value = next())
            if (auto* c = std::get_if<Component*>(value)) v.assign(remapComponent_(*c));
    }
    // Resized before the assignments, so the copy's list gets the source's length, null entries
    // included.
    void field(const char*, RefListBase& v) override {
        const FieldValue* value = next();
        auto* list = value ? std::get_if<std::vector<Component*>>(value) : nullptr;
        if (!list) return;
        v.resize(list->size());
        for (std::size_t i = 0; i < list->size(); ++i)
            v.at(i).assign(remapComponent_((*list)[i]));
    }

  private:
    // Gives nullptr once the values run out, so surplus fields in the copy keep their defaults.
    const FieldValue* next() { return next_ < values_.size() ? &values_[next_++] : nullptr; }
    template <class T>
    bool take(T& v) {
        // The value is used up even when its type does not fit, so one mismatch leaves that field
        // alone and the following fields still line up.
        const FieldValue* value = next();
        const T* typed = value ? std::get_if<T>(value) : nullptr;
        if (typed) v = *typed;
        return typed != nullptr;
    }

    const std::vector<FieldValue>& values_;
    std::size_t next_ = 0;
    std::function<ObjectRef(const ObjectRef&)> remapObject_;
    std::function<Component*(Component*)> remapComponent_;
};

}  // namespace

// The two tests use dynamic_cast, so classes derived from ParticleEffect or Camera count as well.
Scene::Scene(World& world, std::string name)
    : world_(&world),
      name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>()),
      tweens_(std::make_unique<Tweens>()),
      isEffect_(
          [](const Component& c) { return dynamic_cast<const ParticleEffect*>(&c) != nullptr; }),
      isCamera_([](const Component& c) { return dynamic_cast<const Camera*>(&c) != nullptr; }) {
    tweens_->setStrength(world.effectStrength());
}

Scene::~Scene() {
    // Runs while the objects, the physics world and the tweens still exist, since onDeactivate may
    // use them.
    deactivateAll();
    // Objects go before the physics world and the tweens (members die in reverse order).
    roots_.clear();
    templates_.clear();
}

void Scene::deactivateAll() {
    if (discarding_) return;
    // Set before runMoments, which then stops after its deactivation pass. It also turns a nested
    // call into a no-op and keeps start from running afterwards.
    discarding_ = true;
    std::vector<GameObject*> all;
    for (auto& r : roots_)
        collectSubtree(*r, all);
    // All objects are flagged before the first callback, so no onDeactivate sees a half-discarded
    // scene.
    for (GameObject* o : all) {
        o->dead_ = true;
        o->activeInScene_ = false;
    }
    runMoments(all);
    // runMoments stops routines just for behaviours it deactivates; this loop also reaches the
    // others, and routines begun inside an onDeactivate.
    for (GameObject* o : all)
        for (auto& c : o->components_)
            world_->stopRoutines(*c);
    // Cleared last, because runMoments does nothing in a scene that is not started.
    started_ = false;
}

// --- building --------------------------------------------------------------------------------

GameObject& Scene::attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    // The reference stays good through the moves below: they hand over the pointer, while the
    // object keeps its address.
    GameObject& o = *object;
    o.parent_ = parent;
    // Passes the number of bodies in the whole subtree, its root included: two below and one of
    // its own make 3. parent_ is set first, so the object is already linked upwards.
    o.countBodiesAbove(o.bodiesBelow_ + (o.body_ ? 1 : 0));
    if (parent)
        parent->children_.push_back(std::move(object));
    else if (o.template_)
        templates_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    return o;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // A child of a template is a template too, which keeps its behaviours out of the walked lists.
    object->template_ = parent && parent->template_;
    GameObject& o = attach(std::move(object), parent);
    // A root has no parent to ask, so it is treated as standing under an active one.
    o.refreshActiveInScene(parent ? parent->activeInScene_ : true);
    return o;
}

GameObject& Scene::createTemplate(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->template_ = true;
    return attach(std::move(object), nullptr);
}

GameObject& Scene::createTemplateChild(GameObject& parent, std::string name) {
    if (!parent.template_)
        throw EngineError("createTemplateChild: " + parent.path() + " is not a template");
    return create(std::move(name), &parent);
}

// --- the walked lists ------------------------------------------------------------------------

void Scene::OrderedList::add(Component& c, std::uint64_t serial) {
    items_.push_back(&c);
    serials_.push_back(serial);
}

void Scene::OrderedList::insert(Component& c, std::uint64_t serial) {
    // Used where a behaviour may be older than entries already present: serial 5 goes in before a
    // waiting 9.
    const std::size_t at = indexAfter(serial);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &c);
    serials_.insert(serials_.begin() + static_cast<std::ptrdiff_t>(at), serial);
    // An entry put at or before the first gap pushes that gap one place right: with the gap at 4,
    // an insert at 2 moves it to 5.
    if (hasNulls_ && at <= firstNull_) ++firstNull_;
}

std::size_t Scene::OrderedList::indexAfter(std::uint64_t serial) const {
    // The common case, a serial not below the last one, is an append and needs no search.
    if (serials_.empty() || serials_.back() <= serial) return serials_.size();
    return static_cast<std::size_t>(std::upper_bound(serials_.begin(), serials_.end(), serial) -
                                    serials_.begin());
}

void Scene::OrderedList::remove(std::uint64_t serial) {
    // Cleared entries keep their serials until compact, so the search still works among gaps. A
    // serial that is not in the list is no error, which unregisterComponent relies on for the
    // typed lists.
    auto it = std::lower_bound(serials_.begin(), serials_.end(), serial);
    if (it != serials_.end() && *it == serial)
        clearAt(static_cast<std::size_t>(it - serials_.begin()));
}

// Leaves a gap instead of erasing, so the positions of the other entries hold until the next
// compact. Clearing twice counts once.
void Scene::OrderedList::clearAt(std::size_t i) {
    if (!items_[i]) return;
    items_[i] = nullptr;
    ++nulls_;
    if (!hasNulls_ || i < firstNull_) firstNull_ = i;
    hasNulls_ = true;
}

// Mostly the newest behaviours go (shots, sparks): the entries before the first gap stay put.
void Scene::OrderedList::compact() {
    if (!hasNulls_) return;
    // For A, gap, B, gap, C the first gap is 1: B moves to 1, C to 2, and both vectors shrink to
    // 3. Order is kept, so the serials stay sorted.
    std::size_t kept = firstNull_;
    for (std::size_t i = firstNull_; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        items_[kept] = items_[i];
        serials_[kept] = serials_[i];
        ++kept;
    }
    items_.resize(kept);
    serials_.resize(kept);
    hasNulls_ = false;
    nulls_ = 0;
}

void Scene::OrderedList::compactWhenSparse() {
    // Squeezes once at least one entry in eight is a gap: 10 gaps in 80 entries are enough, 9 are
    // not.
    if (nulls_ * 8 >= items_.size()) compact();
}

void Scene::registerComponent(Component& c) {
    // Serials are handed out in order of registration and decide a behaviour's place in all lists.
    // A sceneSerial_ of 0 means not registered.
    const std::uint64_t serial = nextSerial_++;
    c.sceneSerial_ = serial;
    c.sceneLists_ = 0;
    behaviours_.add(c, serial);
    // Asked once, here. The bits set in sceneLists_ tell unregisterComponent which lists to search
    // later.
    const unsigned moments = c.repeatingMoments();
    if (moments & Component::kFrameMoment) {
        c.sceneLists_ |= kFrameTicked;
        frameTicked_.add(c, serial);
    }
    if (moments & Component::kPhysicsTickMoment) {
        c.sceneLists_ |= kPhysicsTicked;
        physicsTicked_.add(c, serial);
    }
    // Once per behaviour here, instead of a cast of every behaviour in every frame.
    const std::size_t classNumber = classOf(c);
    if (isEffect_.of(c, classNumber)) {
        c.sceneLists_ |= kEffect;
        effects_.add(c, serial);
    }
    if (isCamera_.of(c, classNumber)) {
        c.sceneLists_ |= kCamera;
        cameras_.add(c, serial);
    }
    // Slots can be empty, since the vector grows to the highest slot asked for and lists are built
    // on first use.
    for (auto& typed : typedLists_)
        if (typed && typed->isOfType.of(c, classNumber)) typed->list.add(c, serial);
}

// By the address of the class's type_info: were a class to have two (across shared
// libraries), it would only be asked about twice.
std::size_t Scene::classOf(const Component& c) const {
    // A class seen before keeps its number; a new one gets the current size of the map, so the
    // numbers run 0, 1, 2 and can index the verdicts.
    return classNumbers_.try_emplace(&typeid(c), classNumbers_.size()).first->second;
}

// -1 stands for not asked yet, 0 for no, 1 for yes. The test runs once per class, so its answer
// must depend on the class and never on the single object.
bool Scene::TypeVerdicts::of(const Component& c, std::size_t classNumber) {
    if (classNumber >= known_.size()) known_.resize(classNumber + 1, -1);
    if (known_[classNumber] < 0) known_[classNumber] = isOfType_(c) ? 1 : 0;
    return known_[classNumber] == 1;
}

// The counter is shared by all scenes, so a slot means the same type in each of them.
std::size_t Scene::nextTypeSlot() {
    static std::size_t next = 0;
    return next++;
}

const Scene::OrderedList& Scene::typedList(std::size_t slot, TypeTest isOfType) const {
    if (slot >= typedLists_.size()) typedLists_.resize(slot + 1);
    if (!typedLists_[slot]) {
        // The first request gathers the behaviours already registered, in serial order as add
        // demands and skipping gaps. From then on registerComponent and unregisterComponent keep
        // the list current.
        auto typed = std::make_unique<TypedList>(isOfType);
        for (Component* c : behaviours_.items())
            if (c && typed->isOfType.of(*c, classOf(*c))) typed->list.add(*c, c->sceneSerial_);
        typedLists_[slot] = std::move(typed);
    }
    // The list lives behind its own pointer, so the returned reference survives a later growth of
    // typedLists_.
    return typedLists_[slot]->list;
}

void Scene::unregisterComponent(Component& c) {
    const std::uint64_t serial = c.sceneSerial_;
    behaviours_.remove(serial);
    if (c.sceneLists_ & kAwaitingFirstFrame) awaitingFirstFrame_.remove(serial);
    if (c.sceneLists_ & kFrameTicked) frameTicked_.remove(serial);
    if (c.sceneLists_ & kPhysicsTicked) physicsTicked_.remove(serial);
    if (c.sceneLists_ & kEffect) effects_.remove(serial);
    if (c.sceneLists_ & kCamera) cameras_.remove(serial);
    for (auto& typed : typedLists_)
        if (typed) typed->list.remove(serial);
    // With the serial at 0, awaitFirstFrame ignores the behaviour and destroyNow does not
    // unregister it again.
    c.sceneSerial_ = 0;
    c.sceneLists_ = 0;
}

void Scene::awaitFirstFrame(Component& c) {
    // Unregistered behaviours, those already started and those already waiting are passed over, so
    // repeated calls add no second entry.
    if (c.sceneSerial_ == 0 || c.started_ || (c.sceneLists_ & kAwaitingFirstFrame)) return;
    c.sceneLists_ |= kAwaitingFirstFrame;
    // Inserted by serial rather than appended, because an object activated late can be older than
    // those already waiting.
    awaitingFirstFrame_.insert(c, c.sceneSerial_);
}

void Scene::markStarted(std::size_t awaitingIndex) {
    // The entry at this index must still be filled; a gap would be dereferenced on the next line.
    Component* c = awaitingFirstFrame_[awaitingIndex];
    c->sceneLists_ &= ~kAwaitingFirstFrame;
    awaitingFirstFrame_.clearAt(awaitingIndex);
}

void Scene::registerTree(GameObject& root) {
    // Template behaviours get no serial and so appear in no list. For other trees the check for 0
    // below lets a tree be passed twice without double entries.
    if (root.template_) return;
    for (GameObject* o : subtreeOf(root))
        for (auto& c : o->components_)
            if (c->sceneSerial_ == 0) registerComponent(*c);
}

void Scene::start() {
    if (started_ || discarding_) return;
    started_ = true;
    // Activity is settled for all roots before the first moment runs, so an onCreate in the first
    // tree already finds the last tree active.
    std::vector<GameObject*> all;
    for (auto& r : roots_) {
        r->refreshActiveInScene(true);
        collectSubtree(*r, all);
    }
    runMoments(all);
}

// --- moments ---------------------------------------------------------------------------------

void Scene::runCreateAndActivate(GameObject& root) {
    runMoments(subtreeOf(root));
}

void Scene::runMoments(const std::vector<GameObject*>& objects) {
    // While a scene is being built nothing is called; start catches up on all of it at once.
    if (!started_) return;
    // Indexes, not iterators: a moment may add behaviours to its object.
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Each pass reads the flags afresh, so a callback that switches an object off also
            // affects the objects and passes still to come.
            if (o->activeInScene_ || !c->activated_) continue;
            // The flag changes before the call, here and in the passes below, so a nested
            // runMoments from inside the callback does not repeat it.
            c->activated_ = false;
            world_->guarded(c, "onDeactivate", [c] { c->onDeactivate(); });
            world_->stopRoutines(*c);
        }
    // A discarded scene is told about its end and nothing more: no onCreate or onActivate follows.
    if (discarding_) return;
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // created_ is never reset here, so an object switched off and on again gets a second
            // onActivate but no second onCreate.
            if (!o->activeInScene_ || c->created_) continue;
            c->created_ = true;
            awaitFirstFrame(*c);
            world_->guarded(c, "onCreate", [c] { c->onCreate(); });
        }
    // A separate pass, so the onCreate calls for all the listed objects come before the first
    // onActivate, and one behaviour's onActivate can use what another set up.
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->activeInScene_ || !c->created_ || c->activated_) continue;
            c->activated_ = true;
            world_->guarded(c, "onActivate", [c] { c->onActivate(); });
        }
}

// --- look-ups --------------------------------------------------------------------------------

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // A bare name is looked for at any depth, whereas a path has to start at a root: "Gun" can
    // find a nested object, "/Gun" a root alone.
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (auto& r : roots_)
            if (GameObject* found = findActiveByName(*r, nameOrPath)) return found;
        return nullptr;
    }
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    auto [head, tail] = splitFirst(nameOrPath);
    for (auto& r : roots_)
        if (r->activeInScene() && r->name() == head)
            if (GameObject* found = findActiveByPath(*r, tail)) return found;
    return nullptr;
}

GameObject& Scene::require(std::string_view nameOrPath) const {
    if (GameObject* found = find(nameOrPath)) return *found;
    throw MissingReference("no active object \"" + std::string(nameOrPath) + "\"");
}

GameObject* Scene::findTemplate(std::string_view name) const {
    // Unlike find, this ignores activity and does not backtrack: the first template with the right
    // head decides, even when it lacks the rest of the path.
    auto [head, tail] = splitFirst(name);
    for (auto& t : templates_)
        if (t->name() == head) return tail.empty() ? t.get() : t->child(tail);
    return nullptr;
}

// --- cloning ---------------------------------------------------------------------------------

std::unique_ptr<GameObject> Scene::cloneTree(const GameObject& source, GameObject* parent,
                                             CloneMap& map, bool asTemplate) {
    // Copies structure and the object's own settings. Behaviour fields wait for copyFields,
    // because a reference may lead to an object whose copy is not made yet.
    auto copy = std::make_unique<GameObject>(*this, source.name_);
    copy->tag = source.tag;
    copy->setLayer(source.layer());
    copy->activeSelf_ = source.activeSelf_;
    copy->setLocalPosition(source.localPosition());
    copy->setLocalRotation(source.localRotation());
    copy->setLocalScale(source.localScale());
    copy->template_ = asTemplate;
    copy->parent_ = parent;
    map.objects.emplace_back(&source, copy.get());
    for (auto& c : source.components_) {
        // The new behaviour is linked by hand and has no serial so far; registerTree gives it one
        // later.
        auto made = c->createEmpty();
        made->object_ = copy.get();
        made->enabled_ = c->enabled_;
        map.pairs.emplace_back(c.get(), made.get());
        copy->components_.push_back(std::move(made));
    }
    for (auto& child : source.children_)
        copy->children_.push_back(cloneTree(*child, copy.get(), map, asTemplate));
    return copy;
}

void Scene::copyFields(CloneMap& map) {
    map.seal();
    FieldReader reader;
    // The source is read completely, then its copy is written from the same values. Clearing the
    // reader first makes the positions start at 0 for each pair.
    for (auto [from, to] : map.pairs) {
        reader.values.clear();
        from->reflect(reader);
        FieldWriter writer(reader.values, map);
        to->reflect(writer);
    }
}

GameObject& Scene::cloneImpl(const GameObject& source, GameObject* parent, const Vec3* position,
                             const Quat* rotation) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = cloneTree(source, parent, map, parent && parent->template_);
    // Applies to the root of the copy alone: "Enemy" becomes "Enemy(Clone)", while its children
    // keep their names and can be found by the same relative paths.
    copy->name_ += "(Clone)";
    copyFields(map);
    GameObject& root = attach(std::move(copy), parent);
    // Placed before any moment runs, so onCreate and onActivate see the final position. A null
    // pointer keeps the local value copied from the source.
    if (position) root.setPosition(*position);
    if (rotation) root.setRotation(*rotation);
    // Comes before the moments, since awaitFirstFrame turns away behaviours without a serial.
    registerTree(root);
    root.refreshActiveInScene(parent ? parent->activeInScene_ : true);
    runCreateAndActivate(root);
    return root;
}

GameObject& Scene::clone(const GameObject& source, Vec3 position, Quat rotation) {
    return cloneImpl(source, nullptr, &position, &rotation);
}

// The copy keeps the source's local position, rotation and scale, now relative to the new parent.
GameObject& Scene::clone(const GameObject& source, GameObject& parent) {
    return cloneImpl(source, &parent, nullptr, nullptr);
}

GameObject& Scene::clone(const GameObject& source, Vec3 position, Quat rotation,
                         GameObject& parent) {
    return cloneImpl(source, &parent, &position, &rotation);
}

void Scene::copyFrom(const Scene& built) {
    // Both scenes must be unstarted, because the copy does not carry over which moments a
    // behaviour has already had.
    if (started_ || !roots_.empty() || !templates_.empty() || built.started_)
        throw EngineError("copyFrom: a built scene is copied into an empty one, neither started");
    physics_->setLayerNames(built.physics_->layerNames());
    // b starts at a, so each pair is set once: (0,1) is visited, (1,0) is not.
    for (int a = 0; a < PhysicsWorld::kMaxLayers; ++a)
        for (int b = a; b < PhysicsWorld::kMaxLayers; ++b)
            physics_->setLayersMeet(a, b, built.physics_->layersMeet(a, b));
    // One map for the whole scene, so that every reference (into a template or across the
    // tree) lands on the copy; the objects are made in the order a build makes them, so
    // that every behaviour takes the same place in the scene's lists.
    CloneMap map;
    // The copies wait outside the scene until all fields are written, because a reference may lead
    // from any tree to any other.
    std::vector<std::unique_ptr<GameObject>> templates;
    std::vector<std::unique_ptr<GameObject>> roots;
    for (const auto& t : built.templates_)
        templates.push_back(cloneTree(*t, nullptr, map, true));
    for (const auto& r : built.roots_)
        roots.push_back(cloneTree(*r, nullptr, map, false));
    copyFields(map);
    for (auto& t : templates)
        attach(std::move(t), nullptr);
    for (auto& r : roots) {
        GameObject& root = attach(std::move(r), nullptr);
        registerTree(root);
        // No moments here: they come when the copied scene is started.
        root.refreshActiveInScene(true);
    }
}

// --- destruction -----------------------------------------------------------------------------

void Scene::destroy(GameObject& object, float delay) {
    object.destroyRequested_ = true;
    // Nothing is destroyed yet. The time is game time, and a negative delay counts as 0.
    pendingDestroy_.push_back({object.ref(), world_->time().nowPrecise() + std::max(0.0f, delay)});
}

void Scene::processDestructions() {
    double now = world_->time().nowPrecise();
    // By index: an onDestroy may ask for more destructions, which are handled in this pass.
    bool taken = false;
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // The margin absorbs rounding in summed frame times: due at 0.3 with the clock at 0.299995
        // counts as due, instead of waiting another frame.
        if (pendingDestroy_[i].dueTime > now + kTimeEpsilon) continue;
        taken = true;
        // Copied out first, because a destroy call inside the callbacks can grow the vector and
        // move its entries. The emptied entry is swept out after the loop.
        ObjectRef target = pendingDestroy_[i].object;
        pendingDestroy_[i].object.reset();
        if (GameObject* o = target.tryGet()) destroyNow(*o);
    }
    // Mostly nothing is due (effects wait out their delays): the list stays as it is. An
    // entry whose object went another way is dropped when its own time comes.
    if (taken)
        std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !p.object.valid(); });
}

void Scene::destroyNow(GameObject& object) {
    // The whole subtree is marked dead before any callback, then deactivated, told onDestroy,
    // detached from tweens, routines and lists, and freed last.
    std::vector<GameObject*> dying = subtreeOf(object);
    for (GameObject* o : dying)
        o->dead_ = true;
    object.refreshActiveInScene(false);
    runMoments(dying);
    for (GameObject* o : dying)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // onDestroy pairs with onCreate: a behaviour that was never active, and so never
            // created, hears neither.
            if (c->created_) world_->guarded(c, "onDestroy", [c] { c->onDestroy(); });
        }
    // The moments above may have added children or behaviours: walk the subtree again.
    for (GameObject* o : subtreeOf(object)) {
        tweens_->stopAll(*o);
        for (auto& c : o->components_) {
            world_->stopRoutines(*c);
            if (c->sceneSerial_ != 0) unregisterComponent(*c);
        }
        // Cleared while the memory is still there, ahead of the erase that frees it.
        o->life_->alive = false;
    }
    auto& siblings =
        object.parent_ ? object.parent_->children_ : (object.template_ ? templates_ : roots_);
    // Looked up after the callbacks, since they may have changed the list and any position found
    // earlier.
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &object; });
    // Frees the object with its whole subtree, so the reference passed in is dangling from here
    // on.
    if (it != siblings.end()) siblings.erase(it);
}

void Scene::compact() {
    // No phase walks the list of every behaviour, and it holds several times the entries of
    // the walked lists: squeezed every frame, its tail after the first gap (on average half of
    // ninety thousand entries in a battle of ten thousand enemies) went through the cache for
    // a few gaps.
    behaviours_.compactWhenSparse();
    // Entries change places here, so an index taken before this call may mean another behaviour
    // afterwards. A list without gaps returns at once.
    awaitingFirstFrame_.compact();
    frameTicked_.compact();
    physicsTicked_.compact();
    effects_.compact();
    cameras_.compact();
    for (auto& typed : typedLists_)
        if (typed) typed->list.compact();
}

}  // namespace engine
